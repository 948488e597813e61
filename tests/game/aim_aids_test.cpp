// What the player is shown and told while lining up and throwing: the ball's board, the
// meters' stop clicks, and the toast a key's new setting leaves for a moment.
#include <gtest/gtest.h>

#include "audio/sound_ids.h"
#include "game/controls.h"
#include "game/flow.h"
#include "game/frame_view.h"
#include "game/input.h"
#include "headless/headless_lane.h"
#include "support/recording_audio.h"

namespace {
constexpr float kBoard = 42.0f / 39.0f;

TEST(Boards, CountFromTheRightHandEdgeAndStayOnTheLane)
{
    const struct {
        float x;
        int board;
    } cases[] = {
        {21, 1},                   // the right-hand edge
        {21 - kBoard + 0.01f, 1},  // just inside board 1
        {21 - kBoard - 0.01f, 2},  // just past its left side
        {0.5f * kBoard + 0.01f, 19},
        {0, 20}, // the middle board's centre
        {-0.5f * kBoard - 0.01f, 21},
        {-21 + kBoard - 0.01f, 39},
        {-21, 39}, // the left-hand edge
        {30, 1},   // past an edge: the edge board
        {-30, 39},
    };
    for (const auto& c : cases) EXPECT_EQ(boardAt(c.x), c.board) << "x " << c.x;
    // Each board's centre lies on that board.
    for (int board = 1; board <= kLaneBoards; ++board) EXPECT_EQ(boardAt(boardCentreX(board)), board);
}

class LiningUp : public ::testing::Test {
protected:
    void SetUp() override { lane.prepare({}); }
    GameState& state() { return lane.state(); }
    void click()
    {
        state().input.leftButtonClicked = 1;
        lane.tick();
    }
    RecordingAudio audio;
    HeadlessLane lane{audio};
};

TEST_F(LiningUp, TheViewShowsTheBallsBoardOnlyWhileTheBallWaitsInTheHand)
{
    state().lane.ball.ballX = -7.3f;
    FrameView view = takeFrameView(state());
    EXPECT_EQ(view.ballBoard, 27);
    EXPECT_FLOAT_EQ(view.ballBoardX, boardCentreX(27));

    // The mouse slides the ball to the right: the board number falls.
    state().input.mouseDeltaX = 400;
    for (int i = 0; i < 200; ++i) lane.tick();
    view = takeFrameView(state());
    EXPECT_GT(state().lane.ball.ballX, -7.3f);
    EXPECT_EQ(view.ballBoard, boardAt(state().lane.ball.ballX));
    EXPECT_LT(view.ballBoard, 27);

    state().delivery.fetchingBall = 1;
    EXPECT_EQ(takeFrameView(state()).ballBoard, 0) << "fetching";
    state().delivery.fetchingBall = 0;
    click(); // aiming
    EXPECT_EQ(takeFrameView(state()).ballBoard, 0) << "aiming";
}

TEST_F(LiningUp, EachMeterStopClicksAndADroppedReleaseDoesNot)
{
    click(); // to aiming: not a meter's stop
    EXPECT_EQ(audio.plays(SoundButtonPicked), 0u);
    for (int16_t next : {ThrowPower, ThrowSpin, ThrowPositioning}) {
        audio.clear();
        click();
        EXPECT_EQ(state().throwing.throwPhase, next);
        EXPECT_EQ(audio.plays(SoundButtonPicked), 1u) << "into phase " << next;
    }
    EXPECT_EQ(state().throwing.throwStarted, 1);

    // The spin click while the last step still simulated is dropped, and silent.
    lane.prepare({});
    state().throwing.throwPhase = ThrowSpin;
    state().delivery.simulationRan = 1;
    audio.clear();
    click();
    EXPECT_EQ(state().throwing.throwStarted, 0);
    EXPECT_EQ(audio.plays(SoundButtonPicked), 0u);
}

TEST_F(LiningUp, AToastShowsAKeysNewSettingForAboutASecond)
{
    lane.tick(); // the house size as the game starts is no change
    EXPECT_EQ(takeFrameView(state()).toastText, "");

    setKey(state().input, VkA, true);
    lane.tick();
    setKey(state().input, VkA, false);
    EXPECT_EQ(state().controls.shadowMode, 2);
    EXPECT_EQ(takeFrameView(state()).toastText, "SHADOW SOFT");
    int ms = 4;
    while (!takeFrameView(state()).toastText.empty() && ms < 5000) {
        lane.tick();
        ms += state().session.tickStep;
    }
    EXPECT_EQ(ms, kToastMs);

    // F1 changes the house size outside the tick; the next tick shows the new value.
    state().options.houseSize = 3;
    lane.tick();
    EXPECT_EQ(takeFrameView(state()).toastText, "NEIGHBOUR LANES 3");

    // On the title the options page shows the value: no toast, and none carried into the game.
    state().controls.toastMsLeft = 0;
    state().delivery.onTitle = 1;
    state().options.houseSize = 0;
    lane.tick();
    EXPECT_EQ(toastText(state()), "");
}
} // namespace
