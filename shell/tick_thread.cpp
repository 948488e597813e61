/*
 * Runs the game tick on its own thread, on a fixed period or as fast as it can. run() asks the
 * schedule how many ticks are due and calls the tick, whose returned pace picks the mode of the
 * next round. A fast run pauses now and then to let a frame be presented.
 */
#include "shell/tick_thread.h"

namespace {
// A window that draws no frames (minimised) holds the fast run back no longer than this.
constexpr auto kLongestFrameWait = std::chrono::milliseconds(50);
} // namespace

int TickSchedule::ticksDue(Clock::time_point now, bool fast)
{
    if (fast) {
        if (!runningFast) lastFastFrame = now;
        runningFast = true;
        // Keeps the deadline ahead of now, so no backlog is waiting when the fast run ends.
        nextDeadline = now + period;
        return 1;
    }
    runningFast = false;
    if (now < nextDeadline) return 0;
    auto late = now - nextDeadline;
    // With a period of 4 ms, 9 ms late makes 9 / 4 + 1 = 3 ticks, and the deadline moves on 12 ms.
    auto due = static_cast<int>(late / period) + 1;
    if (due > kMaxCatchUp) {
        // The backlog past the limit is dropped, not carried over.
        nextDeadline = now + period;
        return kMaxCatchUp;
    }
    nextDeadline += period * due;
    return due;
}

bool TickSchedule::frameDue(Clock::time_point now)
{
    if (!runningFast || now - lastFastFrame < kFastFrameInterval) return false;
    lastFastFrame = now;
    return true;
}

void TickThread::start(TickFunction tick, std::chrono::steady_clock::duration period)
{
    startPaced(
        [tick = std::move(tick)] {
            tick();
            return TickPace::OnSchedule;
        },
        period);
}

void TickThread::startPaced(PacedTickFunction tick, std::chrono::steady_clock::duration period)
{
    // The old thread must have ended before the tick and schedule it uses are replaced.
    stop();
    tick_ = std::move(tick);
    schedule_ = TickSchedule{};
    schedule_.period = period;
    stopRequested_ = false;
    schedule_.start(TickSchedule::Clock::now());
    thread_ = std::thread([this] { run(); });
}

void TickThread::stop()
{
    if (!thread_.joinable()) return;
    stopRequested_ = true;
    thread_.join();
}

void TickThread::waitForFrame()
{
    const uint64_t seen = framesPresented_.load();
    const auto giveUp = TickSchedule::Clock::now() + kLongestFrameWait;
    while (framesPresented_.load() == seen && !stopRequested_ && TickSchedule::Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TickThread::run()
{
    bool fast = false;
    while (!stopRequested_) {
        if (!fast) std::this_thread::sleep_until(schedule_.nextDeadline);
        else if (schedule_.frameDue(TickSchedule::Clock::now())) waitForFrame();
        const int due = schedule_.ticksDue(TickSchedule::Clock::now(), fast);
        for (int i = 0; i < due && !stopRequested_; ++i) {
            fast = tick_() == TickPace::AtOnce;
            // The ticks still due are dropped; the fast run asks for one at a time.
            if (fast) break;
        }
    }
}
