#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Deadline bookkeeping of a fixed-period clock, apart from the thread so it can be
// tested on made-up times. Ticks are due on absolute deadlines, so game time never
// drifts from wall time; after a stall at most kMaxCatchUp ticks are run back to back
// and the schedule then starts again from now, so game time never races ahead.
struct TickSchedule {
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxCatchUp = 25;

    Clock::duration period = std::chrono::milliseconds(4);
    Clock::time_point nextDeadline{};

    void start(Clock::time_point now) { nextDeadline = now + period; }
    // How many ticks to run now; moves the deadline past them.
    int ticksDue(Clock::time_point now);
};

// Calls `tick` every 4 ms on a thread of its own, one call after the other, until
// stopped.
class TickThread {
public:
    using TickFunction = std::function<void()>;

    TickThread() = default;
    ~TickThread() { stop(); }
    TickThread(const TickThread&) = delete;
    TickThread& operator=(const TickThread&) = delete;

    void start(TickFunction tick, std::chrono::steady_clock::duration period = std::chrono::milliseconds(4));
    void stop();
    bool running() const { return thread_.joinable(); }

private:
    void run();

    TickFunction tick_;
    TickSchedule schedule_;
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
};
