#include "shell/tick_thread.h"

int TickSchedule::ticksDue(Clock::time_point now)
{
    if (now < nextDeadline) return 0;
    auto late = now - nextDeadline;
    auto due = static_cast<int>(late / period) + 1;
    if (due > kMaxCatchUp) {
        nextDeadline = now + period;
        return kMaxCatchUp;
    }
    nextDeadline += period * due;
    return due;
}

void TickThread::start(TickFunction tick, std::chrono::steady_clock::duration period)
{
    stop();
    tick_ = std::move(tick);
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

void TickThread::run()
{
    while (!stopRequested_) {
        std::this_thread::sleep_until(schedule_.nextDeadline);
        int due = schedule_.ticksDue(TickSchedule::Clock::now());
        for (int i = 0; i < due && !stopRequested_; ++i) tick_();
    }
}
