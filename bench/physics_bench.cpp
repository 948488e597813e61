// The cost of the physics step and the simulation tick against the tick's 4 ms
// budget, and how fast whole deliveries simulate. Every case plays the same scripted
// delivery (a hook into the pocket) on the headless lane.
//
// Per-call timings are kept so each case reports its median and 99.9th percentile
// (median_us, p999_us) besides the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "audio/audio.h"
#include "headless/headless_lane.h"

namespace {
using Clock = std::chrono::steady_clock;

ThrowInputs pocketHook()
{
    ThrowInputs inputs;
    inputs.ballX = 10;
    inputs.aimX = 12.6f;
    inputs.power = 0.25f;
    inputs.spin = 22.5f;
    return inputs;
}

bool anyPinMoving(const GameState& state)
{
    for (const Pin& pin : state.lane.pins)
        if (pin.velocityX != 0 || pin.velocityZ != 0) return true;
    return false;
}

// The state a few steps before the ball reaches the rack, and the clock with it.
struct Snapshot {
    GameState state;
    GameClock clock;
};

Snapshot snapshotBeforeImpact(HeadlessLane& lane, int stepsAfterImpact)
{
    lane.prepare(pocketHook());
    lane.throwBall(pocketHook());
    std::vector<Snapshot> recent;
    while (!anyPinMoving(lane.state())) {
        recent.push_back({lane.state(), lane.clock()});
        if (recent.size() > 5) recent.erase(recent.begin());
        lane.step();
    }
    Snapshot impact = recent.front();
    lane.state() = impact.state;
    lane.clock() = impact.clock;
    for (int i = 0; i < stepsAfterImpact; ++i) lane.step();
    return {lane.state(), lane.clock()};
}

void reportTimes(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p999_us"] = micros[std::min(micros.size() - 1, micros.size() * 999 / 1000)];
    state.counters["max_us"] = micros.back();
}

// Steps from a snapshot, starting over from it every `window` steps.
void runStepsFrom(benchmark::State& state, int stepsAfterImpact, int window)
{
    SilentAudio audio;
    HeadlessLane lane(audio);
    const Snapshot start = snapshotBeforeImpact(lane, stepsAfterImpact);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int inWindow = window;
    for (auto _ : state) {
        if (inWindow == window) {
            state.PauseTiming();
            lane.state() = start.state;
            lane.clock() = start.clock;
            inWindow = 0;
            state.ResumeTiming();
        }
        const auto begin = Clock::now();
        lane.step();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
        ++inWindow;
        benchmark::DoNotOptimize(lane.state().lane.pins[0].x);
    }
    reportTimes(state, micros);
}

// The ball ploughs into the full rack: ball-pin and pin-pin contacts every step.
void BM_PhysicsStepStrike(benchmark::State& state) { runStepsFrom(state, 0, 60); }
BENCHMARK(BM_PhysicsStepStrike);

// Ten pins scatter, topple and drop after the ball has gone through.
void BM_PhysicsStepScatter(benchmark::State& state) { runStepsFrom(state, 60, 400); }
BENCHMARK(BM_PhysicsStepScatter);

// Whole ticks in a game over a delivery from the throw to its recording.
void BM_SimulationTick(benchmark::State& state)
{
    SilentAudio audio;
    HeadlessLane lane(audio);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    bool fresh = true;
    for (auto _ : state) {
        if (fresh || lane.deliveryRecorded()) {
            state.PauseTiming();
            lane.prepare(pocketHook());
            lane.throwBall(pocketHook());
            fresh = false;
            state.ResumeTiming();
        }
        const auto begin = Clock::now();
        lane.tick();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
    reportTimes(state, micros);
}
BENCHMARK(BM_SimulationTick);

// One delivery from the throw until it is recorded, about 1600 steps (6.4 s of game time).
void BM_WholeDelivery(benchmark::State& state)
{
    SilentAudio audio;
    HeadlessLane lane(audio);
    int64_t steps = 0;
    for (auto _ : state) {
        lane.prepare(pocketHook());
        lane.throwBall(pocketHook());
        steps += lane.runDelivery();
    }
    state.counters["deliveries_per_cpu_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                benchmark::Counter::kIsRate);
    state.counters["game_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(steps) * 0.004, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeDelivery)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
