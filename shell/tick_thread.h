#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

// Deadline bookkeeping of a fixed-period clock, apart from the thread so it can be
// tested on made-up times. Ticks are due on absolute deadlines, so game time never
// drifts from wall time; after a stall at most kMaxCatchUp ticks are run back to back
// and the schedule then starts again from now, so game time never races ahead.
//
// Running fast (the player skips ahead) every tick is due at once and the deadline
// stays one period after now, so when the fast run ends the schedule goes on from
// there with no catch-up. Every kFastFrameInterval of fast ticks a frame is due, so
// the window keeps being drawn.
struct TickSchedule {
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxCatchUp = 25;
    static constexpr Clock::duration kFastFrameInterval = std::chrono::milliseconds(100);

    Clock::duration period = std::chrono::milliseconds(4);
    Clock::time_point nextDeadline{};
    bool runningFast = false;
    Clock::time_point lastFastFrame{};

    void start(Clock::time_point now) { nextDeadline = now + period; }
    // How many ticks to run now; moves the deadline past them.
    int ticksDue(Clock::time_point now, bool fast = false);
    // Running fast, whether the fast ticks have gone on long enough since the last
    // frame that one should be drawn before more run; counts that frame as drawn.
    bool frameDue(Clock::time_point now);
};

// What the tick asks of the clock for the tick after it.
enum class TickPace { OnSchedule, AtOnce };

// Calls `tick` every 4 ms on a thread of its own, one call after the other, until
// stopped; back to back while the tick answers AtOnce, standing aside every
// kFastFrameInterval until the main thread reports a frame (or a little while passes).
class TickThread {
public:
    using TickFunction = std::function<void()>;
    using PacedTickFunction = std::function<TickPace()>;

    TickThread() = default;
    ~TickThread() { stop(); }
    TickThread(const TickThread&) = delete;
    TickThread& operator=(const TickThread&) = delete;

    void start(TickFunction tick, std::chrono::steady_clock::duration period = std::chrono::milliseconds(4));
    void startPaced(PacedTickFunction tick,
                    std::chrono::steady_clock::duration period = std::chrono::milliseconds(4));
    void stop();
    bool running() const { return thread_.joinable(); }
    // Called by the main thread after each frame it presents.
    void framePresented() { framesPresented_.fetch_add(1); }

private:
    void run();
    void waitForFrame();

    PacedTickFunction tick_;
    TickSchedule schedule_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<uint64_t> framesPresented_{0};
    std::thread thread_;
};
