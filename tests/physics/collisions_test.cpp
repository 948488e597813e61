/*
 * Checks contact geometry first, then the responses of ball against pin and pin against pin. The
 * fixtures rack a lane, a test moves the ball or a pin into overlap, and strike or collide runs
 * one round of contacts and appends its events to a shared log. Pins are indexed from 0, so
 * pins[0] is the head pin and pins[1] is pin 2. Most checks look at the direction of the response
 * rather than its size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/random.h"
#include "physics/collisions.h"
#include "physics/lane.h"
#include "physics/step_events.h"

namespace {
TEST(SphereOverlap, TouchingIsNotOverlapping)
{
    // The result is the sum of the radii less the distance, never below 0. Here 4 + 2.5 = 6.5
    // equals the distance; at distance 7 the answer is 0, not -0.5; at (0, 3, 4) the distance is
    // 5, leaving 1.5.
    EXPECT_EQ(sphereOverlap({0, 0, 0}, 4, {6.5f, 0, 0}, 2.5f), 0);
    EXPECT_EQ(sphereOverlap({0, 0, 0}, 4, {7, 0, 0}, 2.5f), 0);
    EXPECT_FLOAT_EQ(sphereOverlap({0, 0, 0}, 4, {0, 3, 4}, 2.5f), 1.5f);
}

TEST(DeepestSphere, FirstOfTheLargestPositiveValues)
{
    // The answer counts from 1, and 0 means that no sphere overlaps. Ties go to the earlier
    // sphere: {-1, 0, 2, 2} gives 3, not 4.
    const struct {
        float d[4];
        int16_t expect;
    } cases[] = {
        {{1, 1, 0, 0}, 1}, {{0, 0, 0, 0}, 0}, {{-1, 0, 2, 2}, 3}, {{0, 0, 0, 0.1f}, 4}, {{-1, -2, -3, -4}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(deepestSphere(c.d[0], c.d[1], c.d[2], c.d[3]), c.expect);
}

TEST(PinExtent, UprightPinSpansFromBaseSideToHeadSide)
{
    Pin pin;
    pin.x = 3;
    updateSphereCentres(pin);
    // Sphere 0 is measured on its +x side, 3 + 2.5, and sphere 3 on its -x side, 3 - 1.5.
    EXPECT_FLOAT_EQ(pinExtent(pin, 0, Axis::X), 5.5f);
    EXPECT_FLOAT_EQ(pinExtent(pin, 3, Axis::X), 1.5f);
    // Lying towards -x (tiltZ +90): the head end is far out at -x.
    pin.orientation = fromEuler(0, 0, 90);
    pin.lyingLift = 2.5f;
    updateSphereCentres(pin);
    // Sphere 3 now has its centre 13.7 to the left, so its far side is at -12.2. Sphere 0 is
    // centred at 0.5 and still reaches back to 3.
    EXPECT_NEAR(pinExtent(pin, 3, Axis::X), 3 - 13.7f - 1.5f, 1e-4);
    EXPECT_NEAR(pinExtent(pin, 0, Axis::X), 3 - 2.5f + 2.5f, 1e-4);
}

// A racked lane whose contacts are logged as the step would report them.
class LaneContacts : public ::testing::Test {
protected:
    void strike()
    {
        // Events start empty on each call, so a second strike adds only what it reported itself.
        StepEvents events;
        ballStrikesPins(laneState, events);
        log.add(events);
    }
    void collide(int a, int b)
    {
        // Handles just this pair, given as array indices; the other pins on the rack take no part.
        StepEvents events;
        pinsCollide(laneState, a, b, kTickStep, events);
        log.add(events);
    }
    // The derived fixtures pass the same value to initPhysicsConstants, so the constants and the
    // collision calls agree on the tick.
    static constexpr int kTickStep = 4;
    LaneState laneState;
    RandomGenerator random;
    EventLog log;
};

class BallAgainstPins : public LaneContacts {
protected:
    void SetUp() override
    {
        initPhysicsConstants(laneState, kTickStep);
        buildGutterPath(laneState);
        placePins(laneState, random, lane::kPinDeckY, 1);
        // Only the head pin is in play unless a test says otherwise.
        for (int i = 1; i < 10; ++i) laneState.pins[i].inPlay = 0;
        // The ball is rolling on the lane, but its x and z are left for each test to choose.
        BallState& ball = laneState.ball;
        ball.ballPresent = 1;
        ball.ballReleased = 1;
        ball.ballLift = 0;
        ball.ballForwardSpeed = 8;
    }
    Pin& headPin() { return laneState.pins[0]; }
};

TEST_F(BallAgainstPins, SquareHitMovesThePinOnlyAlongTheLane)
{
    BallState& ball = laneState.ball;
    ball.ballX = 0;
    ball.ballZ = 4;
    ball.ballLateralVelocity = 0;
    // Starts at a value other than 0 so that a response which cleared the sideways velocity would
    // be noticed.
    headPin().velocityX = 0.25f;
    strike();
    EXPECT_EQ(headPin().velocityX, 0.25f) << "untouched across the lane";
    EXPECT_EQ(ball.ballLateralVelocity, 0);
    EXPECT_EQ(ball.ballX, 0);
    EXPECT_LT(headPin().velocityZ, 0) << "driven down the lane";
    EXPECT_LT(headPin().z, -2);
    EXPECT_GT(headPin().tiltRateX, 0) << "the head lags behind the base";
    EXPECT_EQ(ball.ballZ, 4) << "pins never change the ball's z";
    EXPECT_EQ(log.count(StepEventKind::BallHitPin), 1u);
}

TEST_F(BallAgainstPins, OffCentreHitDeflectsTheBallAwayFromThePin)
{
    BallState& ball = laneState.ball;
    // The ball is left of the pin and in front of it, so the pin must go right and down the lane
    // while the ball is pushed further left.
    ball.ballX = -3;
    ball.ballZ = 3;
    strike();
    EXPECT_GT(headPin().velocityX, 0);
    EXPECT_GT(headPin().x, 0);
    EXPECT_LT(ball.ballX, -3);
    EXPECT_GT(ball.ballLateralVelocity, 0) << "positive lateral velocity moves the ball towards -x";
    EXPECT_GT(headPin().tiltRateZ, 0);
}

TEST_F(BallAgainstPins, LaterPinsAreTestedWhereEarlierResponsesMovedTheBall)
{
    // Clear of pin 2 where it lands; the head pin's response pushes it onto pin 2.
    laneState.pins[1].inPlay = 1;
    Pin& pin2 = laneState.pins[1];
    BallState& ball = laneState.ball;
    ball.ballX = -3;
    ball.ballY = 4;
    ball.ballZ = -4;
    // Establishes that pin 2 is out of reach at the start. A hit on it can then come only from the
    // ball's position after the head pin's response.
    ASSERT_EQ(sphereOverlap({ball.ballX, ball.ballY, ball.ballZ}, lane::kBallRadius, sphereCentreForBall(pin2, 0),
                            kPinSphereRadii[0]),
              0);
    strike();
    ASSERT_LT(ball.ballX, -3) << "the head pin deflected the ball";
    EXPECT_LT(pin2.x, -6) << "pushed away from the ball";
    EXPECT_LT(pin2.velocityX, 0);
    EXPECT_EQ(log.count(StepEventKind::BallHitPin), 2u);
}

TEST_F(BallAgainstPins, SoundPlaysOncePerPinAndNotForAPinInThePit)
{
    laneState.ball.ballX = 0;
    laneState.ball.ballZ = 4;
    strike();
    // The second strike is silent because the first one left the pin's hit timer running.
    strike();
    EXPECT_EQ(log.count(StepEventKind::BallHitPin), 1u);

    // Clearing the timer removes the other reason for silence, leaving pitState as the only thing
    // that can suppress the event.
    laneState.pins[0].ballHitTimer = 0;
    laneState.pins[0].pitState = 1;
    log.events.clear();
    strike();
    EXPECT_EQ(log.count(StepEventKind::BallHitPin), 0u);
}

TEST_F(BallAgainstPins, NeckHitPushesWithoutTipping)
{
    // The ball raised so that it reaches only the neck sphere.
    BallState& ball = laneState.ball;
    ball.ballX = 0;
    ball.ballY = 15.5f;
    ball.ballZ = 2.5f;
    strike();
    EXPECT_NE(headPin().velocityZ, 0);
    EXPECT_EQ(headPin().tiltRateX, 0);
    EXPECT_EQ(headPin().tiltRateZ, 0);
}

TEST_F(BallAgainstPins, LyingPinIsPushedButNotTipped)
{
    // Ball and pin are placed as in the square hit, which does tip the pin, so the missing tilt
    // rate is due to this angle.
    headPin().tiltX = 90;
    laneState.ball.ballX = 0;
    laneState.ball.ballZ = 4;
    strike();
    EXPECT_NE(headPin().velocityZ, 0);
    EXPECT_EQ(headPin().tiltRateX, 0);
}

TEST_F(BallAgainstPins, CoincidingReferencePointsGiveNoNaN)
{
    BallState& ball = laneState.ball;
    ball.ballX = 0;
    ball.ballZ = -2;
    // Calls the response directly, with the ball at the pin's own x and z. There is no direction
    // to push in, and dividing by the zero distance would give NaN.
    ballHitsPin(laneState, 0, sphereCentreForBall(headPin(), 0), 2.5f, 3.0);
    EXPECT_EQ(headPin().velocityX, 0);
    EXPECT_EQ(headPin().velocityZ, 0);
    EXPECT_FALSE(std::isnan(ball.ballLateralVelocity));
}

TEST_F(BallAgainstPins, NoHitsWhileTheBallIsInThePitOrAbsent)
{
    laneState.ball.ballX = 0;
    laneState.ball.ballZ = 4;
    // The ball is where a square hit would land; only its absence prevents the contact.
    laneState.ball.ballPresent = 0;
    strike();
    EXPECT_EQ(headPin().velocityZ, 0);
}

// Racks the pins without setting up the ball. Tests bring index 4 next to the head pin and collide
// just those two.
class PinPairs : public LaneContacts {
protected:
    void SetUp() override
    {
        initPhysicsConstants(laneState, kTickStep);
        placePins(laneState, random, lane::kPinDeckY, 1);
    }
};

TEST_F(PinPairs, TouchingPinsArePushedApartAndReaimed)
{
    Pin& a = laneState.pins[0];
    Pin& b = laneState.pins[4];
    // The offset of 1 across the lane gives the push a sideways part, so the two pins must leave
    // with opposite x velocities.
    b.x = 1;
    b.z = a.z - 4; // belly spheres overlap by 1
    a.velocityZ = -1;
    updateSphereCentres(laneState);
    const float gapBefore = a.z - b.z;
    collide(0, 4);
    EXPECT_GT(a.z - b.z, gapBefore);
    EXPECT_LT(b.velocityZ, 0) << "the pin further down is driven on";
    EXPECT_GT(b.velocityX, 0);
    EXPECT_LT(a.velocityX, 0);
    EXPECT_GT(b.tiltRateX, 0);
}

TEST_F(PinPairs, ClinkOnlyWhenBothTimersAreOver2500)
{
    Pin& a = laneState.pins[0];
    Pin& b = laneState.pins[4];
    b.z = a.z - 4.5f;
    updateSphereCentres(laneState);
    collide(0, 4);
    EXPECT_EQ(log.count(StepEventKind::PinHitPin), 0u) << "just placed";
    // One timer past the limit and one exactly on it: 2500 is not enough, and one ready pin does
    // not make a clink.
    a.clinkTimers[4] = 2501;
    b.clinkTimers[0] = 2500;
    // The previous contact pushed the pins apart, so the overlap has to be restored before each
    // new try.
    b.z = a.z - 4.5f;
    collide(0, 4);
    EXPECT_EQ(log.count(StepEventKind::PinHitPin), 0u);
    b.clinkTimers[0] = 2501;
    b.z = a.z - 4.5f;
    b.x = 2;
    collide(0, 4);
    ASSERT_EQ(log.count(StepEventKind::PinHitPin), 1u);
    EXPECT_EQ(log.events[0].x, 0 + 2) << "both pins' x, before they are pushed apart";
    // A clink restarts both pins' timers for each other, which keeps the pair quiet until both
    // pass 2500 again.
    EXPECT_EQ(a.clinkTimers[4], 0);
    EXPECT_EQ(b.clinkTimers[0], 0);
}

TEST_F(PinPairs, PinsOnTheSameSpotAreLeftAlone)
{
    Pin& a = laneState.pins[0];
    Pin& b = laneState.pins[4];
    // With no distance between them there is no direction to separate along; the pair is skipped
    // and the velocity of 1 survives unchanged.
    b.x = a.x;
    b.z = a.z;
    a.velocityX = 1;
    collide(0, 4);
    EXPECT_EQ(a.velocityX, 1);
    EXPECT_FALSE(std::isnan(b.velocityX));
    EXPECT_FALSE(std::isnan(b.x));
}
} // namespace
