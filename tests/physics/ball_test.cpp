#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/sound_ids.h"
#include "game/game_state.h"
#include "physics/ball.h"
#include "physics/lane.h"
#include "support/recording_audio.h"

namespace {
class BallMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        initPhysicsConstants(state);
        buildGutterPath(state);
        state.lane.ball.ballPresent = 1;
        state.delivery.ballPhysicsOn = 1;
    }
    // A released ball rolling on the lane at z.
    void rollFrom(float x, float z, float forwardSpeed)
    {
        BallState& ball = state.lane.ball;
        ball.ballX = x;
        ball.ballZ = z;
        ball.ballLift = 0;
        ball.ballReleased = 1;
        ball.ballForwardSpeed = forwardSpeed;
        state.throwing.throwStarted = 1;
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) moveBall(state, audio);
    }

    GameState state;
    RecordingAudio audio;
};

TEST(HookFactor, RisesFromZeroAtSixFiftyToOneAtSixty)
{
    const struct {
        float z, factor;
    } cases[] = {{929, 0}, {650, 0}, {355, 0.5f}, {60, 1}, {-60, 1}};
    for (const auto& c : cases) EXPECT_NEAR(hookFactor(c.z), c.factor, 1e-6) << c.z;
}

TEST_F(BallMotion, ReleasedAt877LandsAfterSixtyStepsAndStartsRolling)
{
    BallState& ball = state.lane.ball;
    ball.ballZ = 877;
    ball.ballReleased = 1;
    ball.ballForwardSpeed = 2;
    ball.ballLateralVelocity = 1;
    ball.ballSideSpin = 4;
    state.throwing.throwStarted = 1;
    steps(59);
    EXPECT_GT(ball.ballLift, 0);
    EXPECT_EQ(audio.plays(SoundRolling), 0u);
    EXPECT_EQ(ball.ballX, 10) << "no lateral motion above the foul line";
    steps(1);
    EXPECT_EQ(ball.ballLift, 0);
    EXPECT_EQ(audio.plays(SoundRolling), 1u);
    EXPECT_EQ(audio.plays(SoundStartRolling), 1u);
    EXPECT_EQ(audio.callsOf(RecordingAudio::Op::Play, SoundRolling)[0].pan, 30);
    EXPECT_NEAR(ball.ballZ, 877 - 60 * 0.5f, 0.05f);
}

TEST_F(BallMotion, ForwardSpinGathersSpeedOnceLanded)
{
    rollFrom(0, 700, 2);
    state.lane.ball.ballForwardSpin = 4;
    steps(1);
    EXPECT_FLOAT_EQ(state.lane.ball.ballForwardSpeed, 2 + 4 * (1 - 0.0004f) * 0.004f);
}

TEST_F(BallMotion, BallOverTheEdgeEntersTheGutterAndTradesSideSpinForForwardSpin)
{
    rollFrom(21.5f, 500, 4);
    state.lane.ball.ballSideSpin = 2;
    steps(1);
    BallState& ball = state.lane.ball;
    EXPECT_EQ(ball.ballX, 21);
    EXPECT_EQ(ball.gutterSide, 1);
    EXPECT_EQ(audio.plays(SoundRollingGutter), 1u);
    EXPECT_EQ(audio.callsOf(RecordingAudio::Op::Play, SoundRollingGutter)[0].pan, 63);
    steps(44);
    EXPECT_GT(ball.ballSideSpin, 1.9f) << "still spinning sideways at 88";
    steps(1);
    EXPECT_EQ(ball.gutterPosition, 89);
    EXPECT_EQ(ball.ballSideSpin, 0);
    // The visible centre has sunk outwards over the edge.
    const Vec3 centre = ballVisibleCentre(state);
    EXPECT_NEAR(centre.x, 21 + 4.667, 1e-3);
    EXPECT_NEAR(centre.y, 4 - 0.820 - 4, 1e-3);
}

TEST_F(BallMotion, LeftGutterMirrorsTheRight)
{
    rollFrom(-22, 500, 4);
    steps(1);
    EXPECT_EQ(state.lane.ball.gutterSide, 2);
    EXPECT_EQ(audio.callsOf(RecordingAudio::Op::Play, SoundRollingGutter)[0].pan, -63);
    steps(20);
    EXPECT_LT(ballVisibleCentre(state).x, -21);
}

TEST_F(BallMotion, HeldBallIsClampedAtTheEdgeWithoutGutter)
{
    BallState& ball = state.lane.ball;
    ball.ballX = 20;
    ball.ballLateralVelocity = -40; // the mouse pushes it right
    steps(3);
    EXPECT_EQ(ball.ballX, 21);
    EXPECT_EQ(ball.gutterSide, 0);
    EXPECT_EQ(state.throwing.bowlerX, 11);
}

TEST_F(BallMotion, BackWallStartsTheSettleCountOnceAndTheBallReturns)
{
    rollFrom(0, -30, 8);
    int backWallStep = -1;
    for (int i = 0; i < 5000 && state.lane.ball.ballReturnProgress != 5; ++i) {
        moveBall(state, audio);
        if (backWallStep < 0 && state.lane.ball.ballAtBackWall) backWallStep = i;
    }
    EXPECT_GE(backWallStep, 0);
    EXPECT_EQ(state.delivery.settleCounter, 1) << "set once; counting is the sweep cycle's";
    EXPECT_EQ(audio.plays(SoundBackWall), 1u);
    EXPECT_EQ(audio.stops(SoundRolling), 1u);
    EXPECT_EQ(audio.stops(SoundRollingGutter), 1u);
    EXPECT_EQ(state.lane.ball.ballReturnProgress, 5);
    EXPECT_EQ(state.lane.ball.ballX, 34.5f);
    EXPECT_EQ(state.lane.ball.ballZ, -42);
    EXPECT_LT(state.lane.ball.ballY, -10);
}

TEST_F(BallMotion, UnreleasedBallStaysBetween877And929)
{
    BallState& ball = state.lane.ball;
    ball.ballZ = 860;
    steps(1);
    EXPECT_EQ(ball.ballZ, 877);
    ball.ballZ = 940;
    steps(1);
    EXPECT_EQ(ball.ballZ, 929);
}

TEST_F(BallMotion, WithPhysicsOffTheBallNeitherRollsNorHooksButIsClamped)
{
    rollFrom(22, 500, 4);
    state.lane.ball.ballSideSpin = 4;
    state.delivery.ballPhysicsOn = 0;
    steps(10);
    EXPECT_EQ(state.lane.ball.ballZ, 500);
    EXPECT_EQ(state.lane.ball.ballX, 21);
    EXPECT_EQ(state.lane.ball.ballForwardSpeed, 4);
}

TEST_F(BallMotion, BallOnTheReturnSitsAtItsX)
{
    state.delivery.fetchingBall = 1;
    steps(1);
    EXPECT_EQ(state.lane.ball.ballX, 28);
    EXPECT_EQ(state.throwing.bowlerX, 18);
}

TEST_F(BallMotion, SideSpinHooksTowardsMinusXBelowTheHookZone)
{
    rollFrom(0, 640, 4);
    state.lane.ball.ballSideSpin = 2;
    steps(200);
    EXPECT_LT(state.lane.ball.ballX, -1);
    EXPECT_GT(state.lane.ball.ballLateralVelocity, 0);
}
} // namespace
