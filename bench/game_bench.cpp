// A whole game played headless through the real tick: CPU time per game, with the
// deliveries bowled and the game time simulated as counters.
#include <benchmark/benchmark.h>

#include "audio/audio.h"
#include "headless/headless_game.h"

namespace {
// Seeds count up from 1 in each call, and one seed serves both the game and its player, so both
// strategies are measured over the same seeds. Building and starting the game happen inside the
// timed loop and count towards the figure.
void playWholeGame(benchmark::State& run, Strategy strategy)
{
    double deliveries = 0, simulated = 0, games = 0;
    uint32_t seed = 1;
    for (auto _ : run) {
        SilentAudio audio;
        HeadlessGame game(audio, seed);
        AutoPlayer player(strategy, seed);
        ++seed;
        // SkipWithError does not leave the loop by itself, so each failure also returns, which
        // keeps the averages below from dividing by zero games.
        if (!game.startGame()) {
            run.SkipWithError(game.failure().c_str());
            return;
        }
        while (!game.state().delivery.gameComplete) {
            if (!game.playDelivery(player.nextThrow(game.state()))) {
                run.SkipWithError(game.failure().c_str());
                return;
            }
            ++deliveries;
        }
        simulated += game.simulatedSeconds();
        ++games;
    }
    run.counters["deliveries_per_game"] = deliveries / games;
    run.counters["simulated_s_per_game"] = simulated / games;
}

void BM_WholeGamePocket(benchmark::State& run) { playWholeGame(run, Strategy::Pocket); }
void BM_WholeGameRandom(benchmark::State& run) { playWholeGame(run, Strategy::Random); }
// The iteration count is fixed so that the averages cover seeds 1 to 10 however fast the machine
// is.
BENCHMARK(BM_WholeGamePocket)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WholeGameRandom)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

BENCHMARK_MAIN();
