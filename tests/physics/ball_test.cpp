/*
 * Drives moveBall tick by tick through flight, rolling, gutter, back wall and return, and checks
 * the ball's state after a chosen number of steps. The fixture owns one lane state, one set of
 * inputs and one log; a test places the ball, steps, then reads both state and log. Each step's
 * events are appended to the log, so counts cover the whole test and not just the last tick.
 * Sideways signs are easy to misread: positive lateral velocity moves the ball towards smaller x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "physics/ball.h"
#include "physics/lane.h"
#include "physics/step_events.h"

namespace {
// SetUp leaves the ball present but does not release it, so a test that wants it to roll must call
// rollFrom or set ballReleased itself.
class BallMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        initPhysicsConstants(laneState, inputs.tickStep);
        buildGutterPath(laneState);
        laneState.ball.ballPresent = 1;
        inputs.ballSimulated = true;
    }
    // A released ball rolling on the lane at z.
    void rollFrom(float x, float z, float forwardSpeed)
    {
        // Zero lift skips the flight phase, so the very next step treats the ball as rolling.
        BallState& ball = laneState.ball;
        ball.ballX = x;
        ball.ballZ = z;
        ball.ballLift = 0;
        ball.ballReleased = 1;
        ball.ballForwardSpeed = forwardSpeed;
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) step();
    }
    StepResult step()
    {
        // A fresh result per tick keeps earlier events from being logged twice.
        StepResult result;
        moveBall(laneState, inputs, result);
        log.add(result.events);
        return result;
    }

    LaneState laneState;
    StepInputs inputs;
    EventLog log;
};

TEST(HookFactor, RisesFromZeroAtSixFiftyToOneAtSixty)
{
    // A linear ramp held at both ends: at 355 the factor is (650 - 355) / (650 - 60) = 295 / 590 =
    // 0.5. The cases at 929 and -60 check that it neither goes negative nor exceeds 1.
    const struct {
        float z, factor;
    } cases[] = {{929, 0}, {650, 0}, {355, 0.5f}, {60, 1}, {-60, 1}};
    for (const auto& c : cases) EXPECT_NEAR(hookFactor(c.z), c.factor, 1e-6) << c.z;
}

TEST_F(BallMotion, ReleasedAt877LandsAfterSixtyStepsAndStartsRolling)
{
    BallState& ball = laneState.ball;
    ball.ballZ = 877;
    ball.ballReleased = 1;
    ball.ballForwardSpeed = 2;
    ball.ballLateralVelocity = 1;
    ball.ballSideSpin = 4;
    // Stopping one step short pins the landing to exactly step 60: still in the air here, down
    // after the next one.
    steps(59);
    EXPECT_GT(ball.ballLift, 0);
    EXPECT_EQ(log.count(StepEventKind::BallLanded), 0u);
    // The x of 10 is the ball's starting value. Lateral velocity 1 and side spin 4 are set so that
    // any early sideways motion would show.
    EXPECT_EQ(ball.ballX, 10) << "no lateral motion above the foul line";
    steps(1);
    EXPECT_EQ(ball.ballLift, 0);
    ASSERT_EQ(log.count(StepEventKind::BallLanded), 1u);
    EXPECT_EQ(log.of(StepEventKind::BallLanded)[0].x, 10);
    // At forward speed 2 the ball covers half a unit per step, so 60 steps take it from 877 to
    // about 847.
    EXPECT_NEAR(ball.ballZ, 877 - 60 * 0.5f, 0.05f);
}

TEST_F(BallMotion, ForwardSpinGathersSpeedOnceLanded)
{
    rollFrom(0, 700, 2);
    laneState.ball.ballForwardSpin = 4;
    steps(1);
    // The spin decays before it feeds the speed: 4 * 0.9996 * 0.004 adds 0.0159936. Feeding first
    // would add 0.016, a difference large enough to fail this comparison.
    EXPECT_FLOAT_EQ(laneState.ball.ballForwardSpeed, 2 + 4 * (1 - 0.0004f) * 0.004f);
}

TEST_F(BallMotion, BallOverTheEdgeEntersTheGutterAndTradesSideSpinForForwardSpin)
{
    // Half a unit past the edge at 21, so the first step both pulls x back to 21 and puts the ball
    // in the gutter.
    rollFrom(21.5f, 500, 4);
    laneState.ball.ballSideSpin = 2;
    steps(1);
    BallState& ball = laneState.ball;
    EXPECT_EQ(ball.ballX, 21);
    EXPECT_EQ(ball.gutterSide, 1);
    ASSERT_EQ(log.count(StepEventKind::BallEnteredGutter), 1u);
    EXPECT_EQ(log.of(StepEventKind::BallEnteredGutter)[0].gutterSide, 1);
    EXPECT_EQ(log.of(StepEventKind::BallEnteredGutter)[0].x, 21);
    // With the first step this makes 45, the last one before the spin is traded; the 46th reaches
    // position 89 and clears the side spin at once.
    steps(44);
    EXPECT_GT(ball.ballSideSpin, 1.9f) << "still spinning sideways at 88";
    steps(1);
    EXPECT_EQ(ball.gutterPosition, 89);
    EXPECT_EQ(ball.ballSideSpin, 0);
    // The visible centre has sunk outwards over the edge.
    const Vec3 centre = ballVisibleCentre(laneState);
    EXPECT_NEAR(centre.x, 21 + 4.667, 1e-3);
    EXPECT_NEAR(centre.y, 4 - 0.820 - 4, 1e-3);
}

TEST_F(BallMotion, LeftGutterMirrorsTheRight)
{
    rollFrom(-22, 500, 4);
    steps(1);
    EXPECT_EQ(laneState.ball.gutterSide, 2);
    ASSERT_EQ(log.count(StepEventKind::BallEnteredGutter), 1u);
    EXPECT_EQ(log.of(StepEventKind::BallEnteredGutter)[0].gutterSide, 2);
    steps(20);
    // ballX stops at the edge, so only the visible centre can lie beyond -21.
    EXPECT_LT(ballVisibleCentre(laneState).x, -21);
}

TEST_F(BallMotion, HeldBallIsClampedAtTheEdgeWithoutGutter)
{
    // ballReleased is left unset, which is what makes this a held ball: it stops at the edge as a
    // rolling one does, but no gutter is entered.
    BallState& ball = laneState.ball;
    ball.ballX = 20;
    ball.ballLateralVelocity = -40; // the mouse pushes it right
    steps(3);
    EXPECT_EQ(ball.ballX, 21);
    EXPECT_EQ(ball.gutterSide, 0);
    EXPECT_EQ(log.count(StepEventKind::BallEnteredGutter), 0u);
}

TEST_F(BallMotion, BackWallIsReportedOnceAndTheBallReturns)
{
    rollFrom(0, -30, 8);
    int backWallStep = -1;
    // The step limit ends the loop if the ball never comes back; the checks after it then fail
    // instead of the test hanging.
    for (int i = 0; i < 5000 && laneState.ball.ballReturnProgress != 5; ++i) {
        step();
        if (backWallStep < 0 && laneState.ball.ballAtBackWall) backWallStep = i;
    }
    EXPECT_GE(backWallStep, 0);
    // Asserted rather than expected, because the next line reads element 0 of the list.
    ASSERT_EQ(log.count(StepEventKind::BallHitBackWall), 1u) << "once; the settle count is the game's";
    EXPECT_EQ(log.of(StepEventKind::BallHitBackWall)[0].x, 0);
    EXPECT_EQ(laneState.ball.ballReturnProgress, 5);
    EXPECT_EQ(laneState.ball.ballX, 34.5f);
    EXPECT_EQ(laneState.ball.ballZ, -42);
    EXPECT_LT(laneState.ball.ballY, -10);
}

TEST_F(BallMotion, UnreleasedBallStaysBetween877And929)
{
    BallState& ball = laneState.ball;
    // One value below the range and one above it; a single step must bring each back to the nearer
    // limit.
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
    laneState.ball.ballSideSpin = 4;
    // The ball is released, moving, spinning and over the edge, so only this flag can explain why
    // z and speed stay put. The clamp to 21 still applies.
    inputs.ballSimulated = false;
    steps(10);
    EXPECT_EQ(laneState.ball.ballZ, 500);
    EXPECT_EQ(laneState.ball.ballX, 21);
    EXPECT_EQ(laneState.ball.ballForwardSpeed, 4);
}

TEST_F(BallMotion, BallOnTheReturnSitsAtItsX)
{
    inputs.ballOnReturn = true;
    steps(1);
    EXPECT_EQ(laneState.ball.ballX, 28);
}

TEST_F(BallMotion, SideSpinHooksTowardsMinusXBelowTheHookZone)
{
    // Starts just inside the hook zone, where the factor is only 10 / 590, and rolls on as it
    // grows.
    rollFrom(0, 640, 4);
    laneState.ball.ballSideSpin = 2;
    steps(200);
    EXPECT_LT(laneState.ball.ballX, -1);
    EXPECT_GT(laneState.ball.ballLateralVelocity, 0);
}
} // namespace
