// The HUD's leave across deliveries: shown from the record until the next release,
// the pins that fell to the delivery apart from those gone before it, and the split.
#include <gtest/gtest.h>

#include "game/flow.h"
#include "game/frame_view.h"
#include "game/pinsetter.h"
#include "game/players.h"
#include "headless/headless_game.h"
#include "support/recording_audio.h"

namespace {
constexpr uint16_t kFullRack = 0x3ff;
constexpr ThrowPlan kGutterBall{15, 21, 1, -10};

uint16_t pins(std::initializer_list<int> numbers)
{
    uint16_t mask = 0;
    for (int n : numbers) mask = static_cast<uint16_t>(mask | (1u << (n - 1)));
    return mask;
}

// Plays a gutter ball while `knocked` are taken off the deck during the roll, so the
// pins down after it are known; stops as the delivery is recorded.
class Leave : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.startGame()); }
    FrameView view() const { return takeFrameView(game.state()); }
    void bowlUntilRecorded(uint16_t knocked)
    {
        ASSERT_TRUE(game.throwBall(kGutterBall));
        ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.lane.ball.ballReleased == 1; }, 5000));
        EXPECT_EQ(view().leaveShown, 0) << "the ball has left the hand";
        knockPinsDown(game.state(), knocked);
        const int recordAt = settleStepsUntilRecorded(game.state());
        ASSERT_TRUE(game.runUntil(
            [&](const GameState& s) {
                if (s.delivery.settleCounter > 0 && s.delivery.settleCounter < recordAt) {
                    EXPECT_EQ(takeFrameView(s).leaveShown, 0) << "before the pins settle";
                }
                return s.delivery.settleCounter >= kKeepStandingCycle;
            },
            40000));
    }
    void untilReady()
    {
        ASSERT_TRUE(game.runUntil(
            [&](const GameState& s) {
                EXPECT_EQ(takeFrameView(s).leaveShown, 1) << "the sweep and the way back";
                return game.readyForDelivery();
            },
            40000));
    }
    RecordingAudio audio;
    HeadlessGame game{audio, 7};
};

TEST_F(Leave, ShownFromTheRecordUntilTheNextRelease)
{
    EXPECT_EQ(view().leaveShown, 0) << "nothing bowled yet";
    bowlUntilRecorded(pins({1, 2, 3, 4, 5, 6, 8, 9}));
    FrameView after = view();
    ASSERT_EQ(after.leaveShown, 1);
    EXPECT_EQ(after.leave.pins, pins({7, 10}));
    EXPECT_EQ(after.leave.fell, pins({1, 2, 3, 4, 5, 6, 8, 9})) << "a first ball: every pin down fell to it";
    EXPECT_EQ(after.leave.split, 1);
    EXPECT_EQ(after.leave.name, "7-10");
    untilReady();

    // The second ball takes the 7: the eight gone with the first ball are not its own.
    bowlUntilRecorded(pins({7}));
    after = view();
    ASSERT_EQ(after.leaveShown, 1);
    EXPECT_EQ(after.leave.pins, pins({10}));
    EXPECT_EQ(after.leave.fell, pins({7}));
    EXPECT_EQ(after.leave.split, 0) << "a second ball never leaves a split";
}

TEST_F(Leave, AStrikeLeavesNothingStandingThroughTheFreshRack)
{
    bowlUntilRecorded(kFullRack);
    untilReady();
    const FrameView ready = view();
    EXPECT_EQ(ready.leave.pins, 0);
    EXPECT_EQ(ready.leave.fell, kFullRack);
    EXPECT_EQ(ready.leave.split, 0);
    EXPECT_EQ(ready.pins[0].inPlay, 1) << "the deck has its fresh rack";
}

// With several players the leave is the bowler's own: once the turn passes, the next
// player starts on a fresh rack and the diagram goes until his own ball is recorded.
TEST_F(Leave, GoesWhenTheTurnPasses)
{
    setPlayerCount(game.state().players, 2);
    bowlUntilRecorded(kFullRack);
    ASSERT_EQ(view().leaveShown, 1) << "player 1's strike";
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.players.currentPlayer == 1; }, 40000));
    EXPECT_EQ(view().leaveShown, 0) << "player 2 to bowl";
    ASSERT_TRUE(game.runUntil([&](const GameState&) { return game.readyForDelivery(); }, 40000));
    EXPECT_EQ(view().leaveShown, 0) << "player 2 ready at the fresh rack";
    bowlUntilRecorded(pins({1, 2}));
    EXPECT_EQ(view().leaveShown, 1) << "player 2's own first ball";
}

TEST_F(Leave, NeitherPracticeNorANewGameShowsIt)
{
    bowlUntilRecorded(pins({1, 2, 3}));
    ASSERT_EQ(view().leaveShown, 1);
    GameState& s = game.state();
    newGame(s);
    EXPECT_EQ(view().leaveShown, 0) << "a new game";
    s.practice.active = 1;
    s.leave.recorded = 1;
    EXPECT_EQ(view().leaveShown, 0) << "practice draws its own leave";
}
} // namespace
