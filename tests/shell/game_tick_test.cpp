// The tick the tick thread runs: during a skip no frame may be drawn for a long while,
// yet the delivery must end as it does with a frame after every tick.
#include "game/game_state.h"
#include "game/skip.h"
#include "headless/headless_game.h"
#include "shell/game_tick.h"
#include "support/recording_audio.h"

#include <gtest/gtest.h>

namespace {
constexpr int kCycleTicks = 40000;

bool startAndThrow(HeadlessGame& game)
{
    return game.startGame() && game.throwBall({-6, -4, 0.8f, 40});
}

TEST(GameTick, ASkippedDeliveryWithNoFrameDrawnEndsAsOneWatchedFrameByFrame)
{
    SilentAudio silent;
    HeadlessGame watched(silent, 23);
    ASSERT_TRUE(startAndThrow(watched)) << watched.failure();
    ASSERT_TRUE(watched.runUntil([&](const GameState&) { return watched.readyForDelivery(); }, kCycleTicks));

    RecordingAudio audio;
    EffectsMutedAudio muted(audio);
    HeadlessGame skipped(audio, 23);
    ASSERT_TRUE(startAndThrow(skipped)) << skipped.failure();
    GameState& state = skipped.state();
    int fastTicks = 0;
    bool reactionVoiced = false;
    for (int i = 0; i < kCycleTicks && !skipped.readyForDelivery(); ++i) {
        if (skipAllowed(state) && !skipRunning(state)) skipped.clickToSkip();
        const size_t playsBefore = audio.callsOf(RecordingAudio::Op::Play).size();
        const bool fast = skipRunning(state);
        const TickPace pace = runGameTick(state, skipped.assets(), audio, muted);
        if (fast) {
            ++fastTicks;
            EXPECT_EQ(audio.callsOf(RecordingAudio::Op::Play).size(), playsBefore) << "a sound in a skipped tick";
        }
        if (state.delivery.reactionState == ReactionVoiced) reactionVoiced = true;
        EXPECT_EQ(pace == TickPace::AtOnce, skipRunning(state));
    }
    ASSERT_TRUE(skipped.readyForDelivery());
    EXPECT_GT(fastTicks, 2000);
    EXPECT_TRUE(reactionVoiced);
    // The voice line draws from the game's generator; the next rack and lines do too.
    EXPECT_EQ(state.random.randomSeed, watched.state().random.randomSeed);
    EXPECT_EQ(state.tick.tickCount, watched.state().tick.tickCount);
    EXPECT_EQ(state.score.marks, watched.state().score.marks);
    EXPECT_EQ(state.lane.pins.size(), watched.state().lane.pins.size());
    for (size_t p = 0; p < state.lane.pins.size(); ++p) {
        EXPECT_EQ(state.lane.pins[p].x, watched.state().lane.pins[p].x) << "pin " << p;
        EXPECT_EQ(state.lane.pins[p].z, watched.state().lane.pins[p].z) << "pin " << p;
    }
}
} // namespace
