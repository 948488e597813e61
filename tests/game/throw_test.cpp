/*
 * Checks how the aim target and stopped meters become a ball's launch values, and how the run-up
 * carries the ball until release. The Throw fixture gives each test a freshly prepared lane and an
 * audio recorder. Tests set ThrowState by hand, call commitThrow, releaseThrowClick, runApproach
 * or updateBallInHand, then read the results back from the shared GameState.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/sound_ids.h"
#include "game/throw.h"
#include "headless/headless_lane.h"
#include "support/recording_audio.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

class Throw : public ::testing::Test {
protected:
    void SetUp() override { lane.prepare({}); }
    GameState& state() { return lane.state(); }
    // Derives aimZ from aimX, so a test cannot set a target off the curve that aimZFor describes.
    void stopMeters(float aimX, float power, float spin, float aimAngle)
    {
        ThrowState& t = state().throwing;
        t.aimX = aimX;
        t.aimZ = aimZFor(aimX);
        t.power = power;
        t.spin = spin;
        t.aimAngle = aimAngle;
    }
    RecordingAudio audio;
    // Must stay below audio: members are initialised in declaration order, and this initialiser
    // uses audio.
    HeadlessLane lane{audio};
};

TEST(AimTarget, LiesFurtherUpTheLaneAtTheEdges)
{
    EXPECT_EQ(aimZFor(0), 565);
    EXPECT_FLOAT_EQ(aimZFor(21), 589.15f);
    EXPECT_FLOAT_EQ(aimZFor(-21), 589.15f);
    // 176 is 741 - 565, the z distance to the target, and 57.3 turns radians into degrees.
    EXPECT_FLOAT_EQ(aimAngleFor(10, 0, 565), static_cast<float>(std::atan(10.0 / 176) * 57.3));
}

TEST_F(Throw, ReleaseValuesFollowTheMeters)
{
    // Forward speed is 2 + 2 * power, so half power gives 3. The angle is half of spin plus
    // aimAngle: (30 + 10) / 2 = 20.
    const struct {
        float power, spin, aimAngle;
        float forwardSpeed;
        double halfTheta; // degrees
    } cases[] = {
        {0, 0, 0, 2, 0}, {1, 0, 0, 4, 0}, {0.5f, -45, 0, 3, -22.5}, {0.5f, 90, 0, 3, 45}, {0.5f, 30, 10, 3, 20},
    };
    for (const auto& c : cases) {
        lane.prepare({});
        stopMeters(-7, c.power, c.spin, c.aimAngle);
        commitThrow(state(), lane.assets());
        const BallState& ball = state().lane.ball;
        EXPECT_FLOAT_EQ(ball.ballForwardSpeed, c.forwardSpeed);
        // Side and forward spin are the two parts of a vector of length 4: at 45 degrees both are
        // about 2.83.
        EXPECT_NEAR(ball.ballSideSpin, 4 * std::sin(c.halfTheta * kPi / 180), 1e-5);
        EXPECT_NEAR(ball.ballForwardSpin, 4 * std::cos(c.halfTheta * kPi / 180), 1e-5);
        // Without spin the ball would cross the target's x after 741 - aimZ in z.
        const float z = 741 - aimZFor(-7);
        // The fraction is the number of steps to cover z at a quarter of the forward speed each.
        // The minus sign means a positive lateral velocity carries the ball towards lower x.
        EXPECT_NEAR(ball.ballX - 0.25f * ball.ballLateralVelocity * (z / (0.25f * ball.ballForwardSpeed)), -7, 1e-4);
        EXPECT_EQ(state().throwing.throwStarted, 1);
        EXPECT_EQ(state().throwing.approachSpeed, 0);
        EXPECT_TRUE(lane.assets().bowlerModel.animating);
        EXPECT_TRUE(lane.assets().bowlerWithBallModel.animating);
    }
    EXPECT_LT(state().lane.ball.ballSideSpin, 4.0f);
}

TEST_F(Throw, ClickIsDroppedWhileTheSimulationStillRuns)
{
    stopMeters(0, 1, 0, 0);
    state().throwing.throwPhase = 3;
    // Phase 3 alone is not enough for the click to count: simulationRan must be 0 too. A dropped
    // click leaves the phase at 3, so the same click works later.
    state().delivery.simulationRan = 1;
    releaseThrowClick(state(), lane.assets());
    EXPECT_EQ(state().throwing.throwStarted, 0);
    EXPECT_EQ(state().throwing.throwPhase, 3);
    state().delivery.simulationRan = 0;
    releaseThrowClick(state(), lane.assets());
    EXPECT_EQ(state().throwing.throwStarted, 1);
    EXPECT_EQ(state().throwing.throwPhase, 0);
    EXPECT_EQ(state().delivery.ballPhysicsOn, 1);
    EXPECT_EQ(state().tick.hintState, 0);
}

TEST_F(Throw, FootstepsPlayOneAStepWithTheirPans)
{
    state().throwing.throwStarted = 1;
    state().throwing.bowlerX = 0;
    // A jump straight to frame 50 still plays the steps one by one.
    for (int i = 0; i < 6; ++i) runApproach(state(), 50, audio);
    // Six calls were made but five steps are expected, so the last call must add no sound.
    const auto steps = audio.callsOf(RecordingAudio::Op::Play, SoundStep);
    ASSERT_EQ(steps.size(), 5u);
    const int pans[] = {-7, 7, -7, 7, -7}; // trunc(+-15) / 2, towards zero
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[i].pan, pans[i]);
    EXPECT_EQ(state().throwing.stepCount, 5);
}

TEST_F(Throw, RunUpSpeedRisesByPhaseThenFallsAfterRelease)
{
    ThrowState& t = state().throwing;
    t.throwStarted = 1;
    const struct {
        int16_t frame;
        float top;
    } phases[] = {{0, 0.1f}, {10, 0.3f}, {20, 0.4f}, {30, 0.5f}};
    for (const auto& p : phases) {
        // Repeated calls on one frame let the speed climb to that phase's limit; the upper check
        // leaves 0.041 for the last increment's overshoot.
        for (int i = 0; i < 200; ++i) runApproach(state(), p.frame, audio);
        EXPECT_GE(t.approachSpeed, p.top - 1e-6f) << "frame " << p.frame;
        EXPECT_LT(t.approachSpeed, p.top + 0.041f);
    }
    const float heldZ = state().lane.ball.ballZ;
    // Frame 44 lets go of the ball, so later run-up movement must not change its z.
    runApproach(state(), 44, audio);
    EXPECT_EQ(state().lane.ball.ballReleased, 1);
    EXPECT_EQ(state().lane.ball.ballZ, heldZ) << "released: the ball keeps its own z";
    for (int i = 0; i < 100; ++i) runApproach(state(), 50, audio);
    EXPECT_EQ(t.approachSpeed, 0);
}

TEST_F(Throw, MouseMovementBeforeReleaseStillSteersTheBall)
{
    stopMeters(0, 1, 0, 0);
    releaseThrowClick(state(), lane.assets());
    lane.step(); // the run-up has begun
    ASSERT_GT(state().throwing.approachSpeed, 0);
    const float velocity = state().lane.ball.ballLateralVelocity;
    // The positioning nudge of the game logic adds to the lateral velocity while the
    // ball is in the hand; the run-up must leave that alone.
    state().lane.ball.ballLateralVelocity += 1.5f;
    lane.step();
    EXPECT_EQ(state().lane.ball.ballLateralVelocity, velocity + 1.5f);
}

TEST_F(Throw, BallInHandUntilFrame44AboveTheFoulLine)
{
    // Both limits are inclusive: frame 44 at z 741 still holds the ball, while frame 45 or z 740.9
    // alone ends it.
    const struct {
        int16_t frame;
        float z;
        int16_t inHand;
    } cases[] = {{0, 929, 1}, {44, 741, 1}, {45, 900, 0}, {10, 740.9f, 0}};
    for (const auto& c : cases) {
        state().lane.ball.ballZ = c.z;
        updateBallInHand(state(), c.frame);
        EXPECT_EQ(state().throwing.ballInHand, c.inHand) << c.frame << " " << c.z;
    }
}
} // namespace
