#pragma once
#include <chrono>
#include <cstdint>

// The clock a model's animation runs on. The game uses a steady clock; headless runs
// use game time, so animations advance with the simulation and not with the machine.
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
// (4 ms per tick). A model reset during a tick reads 0 ms until the clock moves on.
struct GameClock {
    int64_t nowMs = 0;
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
