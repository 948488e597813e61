// The tick thread and a renderer-like reader share the state through one lock: the
// reader copies the whole state and writes back a few values, as frames do.
#include "audio/audio.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/skip.h"
#include "game/tick.h"
#include "headless/headless_game.h"
#include "shell/game_tick.h"
#include "shell/tick_thread.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {
TEST(TickRace, TickAndSnapshotsShareStateThroughTheLock)
{
    using namespace std::chrono_literals;
    std::mutex lock;
    auto state = std::make_unique<GameState>();
    auto assets = std::make_unique<Assets>();
    SilentAudio audio;

    TickThread tick;
    tick.start([&] {
        std::lock_guard guard(lock);
        simulationTick(*state, *assets, audio);
    });

    auto frame = std::make_unique<GameState>();
    int frames = 0;
    auto end = std::chrono::steady_clock::now() + 3s;
    int32_t lastTick = 0;
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard guard(lock);
            *frame = *state;
            addMouseMotion(state->input, 1, 0);
            state->input.leftButtonClicked = static_cast<uint8_t>(frames & 1);
        }
        EXPECT_GE(frame->tick.tickCount, lastTick);
        lastTick = frame->tick.tickCount;
        ++frames;
        std::this_thread::sleep_for(2ms);
    }
    tick.stop();
    EXPECT_GT(frames, 100);
    EXPECT_GT(lastTick, 300) << "about 750 ticks are due in 3 s";
}

// Skipping: the tick thread runs back to back and stands aside for frames while the
// main thread feeds clicks in, takes them for skips and copies the state.
TEST(TickRace, SkippedDeliveryWithFramesThroughTheLock)
{
    using namespace std::chrono_literals;
    SilentAudio audio;
    EffectsMutedAudio muted(audio);
    HeadlessGame game(audio, 3);
    ASSERT_TRUE(game.startGame() && game.throwBall({10, 8, 1, 20})) << game.failure();
    std::mutex lock;
    GameState& state = game.state();

    TickThread tick;
    tick.startPaced([&] {
        std::lock_guard guard(lock);
        return runGameTick(state, game.assets(), audio, muted);
    });
    auto frame = std::make_unique<GameState>();
    int skips = 0;
    bool ready = false;
    for (int frames = 0; frames < 20000 && !ready; ++frames) {
        {
            std::lock_guard guard(lock);
            if (skipAllowed(state) && !skipRunning(state)) {
                pressMouseButton(state.input, MouseButton::Left);
                releaseMouseButton(state.input, MouseButton::Left);
                if (takeSkipInput(state)) ++skips;
            }
            *frame = state;
            ready = game.readyForDelivery();
        }
        tick.framePresented();
        std::this_thread::sleep_for(2ms);
    }
    tick.stop();
    EXPECT_TRUE(ready);
    EXPECT_GE(skips, 2); // before the reaction and during it
    EXPECT_EQ(frame->delivery.fetchStarted, 0);
}
} // namespace
