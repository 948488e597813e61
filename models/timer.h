#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

// The clock a model's animation runs on. The game's models run on game time, so an
// animation advances with the simulation and not with how late the tick thread woke;
// tools that only show a model may use the steady clock.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void reset() = 0;
    virtual double elapsedMs() const = 0;
};

class PerformanceTimer final : public Timer {
public:
    PerformanceTimer() { reset(); }
    void reset() override { start_ = std::chrono::steady_clock::now(); }
    double elapsedMs() const override
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Simulated game time in milliseconds, advanced by whoever runs the simulation
// (4 ms per physics step). A model reset during a tick reads 0 ms until the clock
// moves on. Atomic because drawing reads it while the tick moves it on.
// Copies take the time it shows, so a saved state can be resumed with its clock.
struct GameClock {
    std::atomic<int64_t> nowMs = 0;

    GameClock() = default;
    GameClock(const GameClock& other) : nowMs(other.nowMs.load()) {}
    GameClock& operator=(const GameClock& other)
    {
        nowMs = other.nowMs.load();
        return *this;
    }
};

class GameTimeTimer final : public Timer {
public:
    explicit GameTimeTimer(const GameClock& clock) : clock_(&clock) { reset(); }
    void reset() override { startMs_ = clock_->nowMs; }
    double elapsedMs() const override { return static_cast<double>(clock_->nowMs - startMs_); }

private:
    const GameClock* clock_;
    int64_t startMs_ = 0;
};
