// The tick thread and a renderer-like reader share the state through one lock: the
// reader copies the whole state and writes back a few values, as frames do.
#include "audio/audio.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/tick.h"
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
} // namespace
