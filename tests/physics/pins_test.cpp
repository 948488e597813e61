#include <gtest/gtest.h>

#include <cmath>

#include "base/random.h"
#include "physics/collisions.h"
#include "physics/lane.h"
#include "physics/pins.h"
#include "physics/step_events.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

class PinMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        initPhysicsConstants(laneState, kTickStep);
        placePins(laneState, random, lane::kPinDeckY, 1);
    }
    Pin& pin() { return laneState.pins[0]; }
    void step()
    {
        move();
        topple();
        updateSphereCentres(laneState);
        advancePinTimers(laneState);
    }
    void move()
    {
        StepEvents events;
        movePins(laneState, kTickStep, events);
        log.add(events);
    }
    void topple()
    {
        StepEvents events;
        topplePins(laneState, events);
        log.add(events);
    }
    static constexpr int kTickStep = 4;
    LaneState laneState;
    RandomGenerator random;
    EventLog log;
};

TEST_F(PinMotion, PinAtRestStaysPut)
{
    for (int i = 0; i < 100; ++i) step();
    EXPECT_EQ(pin().x, 0);
    EXPECT_EQ(pin().z, -2);
    EXPECT_EQ(pin().pitState, 0);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PinMotion, SlidesWithDampingAndFasterInFrontOfTheDeck)
{
    pin().velocityX = 1;
    move();
    EXPECT_EQ(pin().x, 1);
    EXPECT_FLOAT_EQ(pin().velocityX, 0.98014951f);
    Pin& front = laneState.pins[1];
    front.z = 10;
    front.velocityZ = -1;
    move();
    EXPECT_FLOAT_EQ(front.z, 10 - 0.98212123f);
    EXPECT_FLOAT_EQ(front.velocityZ, -0.98212123f * 0.98014951f);
}

TEST_F(PinMotion, SideWallBouncesThePinBack)
{
    Pin& p = laneState.pins[9];
    p.x = 27;
    p.velocityX = 1;
    p.velocityZ = 0.4f;
    move();
    // Base end reached 30.5 and is put back to 29.75, then the reversed velocity moves it on.
    EXPECT_NEAR(p.x, 27.25f - 0.75f * 0.98014951f, 1e-5);
    EXPECT_NEAR(p.velocityX, -0.75f * 0.98014951f, 1e-6);
    ASSERT_EQ(log.count(StepEventKind::PinHitWall), 1u);
    EXPECT_EQ(log.events[0].x, 28) << "where it struck, before the bounce";
    EXPECT_FALSE(log.events[0].ballAtBackWall);
    // Struck after the ball reached the back wall: reported as such (the game keeps it silent).
    laneState.ball.ballAtBackWall = 1;
    p.x = 27.6f;
    p.velocityX = 1;
    move();
    ASSERT_EQ(log.count(StepEventKind::PinHitWall), 2u);
    EXPECT_TRUE(log.events[1].ballAtBackWall);
}

TEST_F(PinMotion, BackWallReversesAndStartsTheDrop)
{
    Pin& p = laneState.pins[6];
    p.z = -60;
    p.velocityZ = -3;
    move();
    EXPECT_EQ(p.pitState, 1);
    // Reversed by the wall, then turned back again: a pin in the pit cannot slide out.
    EXPECT_NEAR(p.velocityZ, -3 * 0.98014951f * 0.75f, 1e-5);
    EXPECT_GE(p.z + p.sphereCentres[0].z - 2.5, -64 - 1e-4);
}

TEST_F(PinMotion, BaseOverThePitEdgeTiltsItThenBaseAndBellyDrop)
{
    Pin& p = laneState.pins[0];
    p.z = -40;
    p.velocityZ = -0.6f; // base point crosses -40.5, sphere offsets are 0 upright
    move();
    EXPECT_EQ(p.edgeTilt, 0) << "upright spheres cross together";
    EXPECT_EQ(p.pitState, 1);
    // A pin leaning back: only its base sphere is beyond the edge.
    Pin& q = laneState.pins[1];
    q.orientation = fromEuler(30, 0, 0);
    q.z = -42.5f;
    updateSphereCentres(laneState);
    ASSERT_LT(q.z + q.sphereCentres[0].z, -40.5);
    ASSERT_GT(q.z + q.sphereCentres[1].z, -40.5);
    move();
    EXPECT_EQ(q.edgeTilt, 1);
    EXPECT_EQ(q.pitState, 0);
    EXPECT_EQ(q.inPlay, 1);
    EXPECT_FLOAT_EQ(q.z, -42.52f) << "hanging over the edge it slips in even at rest";
}

TEST_F(PinMotion, DroppingPinLeavesPlayAndCountsDown)
{
    Pin& p = laneState.pins[0];
    p.z = -50;
    p.velocityZ = -0.001f;
    int steps = 0;
    while (p.inPlay == 1 && steps < 5000) {
        step();
        ++steps;
    }
    EXPECT_EQ(p.pitState, 2);
    EXPECT_LT(p.pitDrop, -100);
    EXPECT_EQ(countPinsDown(laneState), 1);
}

TEST_F(PinMotion, TiltRateOfOneLandsOnTheFortyEighthStep)
{
    pin().tiltRateX = 1;
    for (int i = 1; i <= 47; ++i) topple();
    EXPECT_LT(pin().tiltX, 90);
    EXPECT_EQ(log.count(StepEventKind::PinLanded), 0u);
    topple();
    EXPECT_EQ(pin().tiltX, 90);
    EXPECT_EQ(pin().tiltRateX, 0);
    EXPECT_EQ(log.count(StepEventKind::PinLanded), 1u);
    EXPECT_FLOAT_EQ(pin().lyingLift, 2.5f);
    // The drawn turn lags one step behind the tilt and the landing step turns it back
    // by the overshoot: 90 + 1 - 1.024^47 - 1.024^48 degrees.
    const double lagging = 91 - std::pow(1.024, 47) - std::pow(1.024, 48);
    EXPECT_NEAR(toAxisAngle(pin().orientation).angle * 180 / kPi, lagging, 0.01);
}

TEST_F(PinMotion, OvershootTurnsTheDrawnPinBackAndIsLimitedToNinety)
{
    pin().tiltX = 88;
    pin().tiltRateX = 5 / 1.024f; // grows to 5: tiltX would be 93
    pin().orientation = fromEuler(88, 0, 0);
    topple();
    EXPECT_EQ(pin().tiltX, 90);
    // Turned by -3 from 88, as the drawn orientation follows last step's rate only on
    // non-landing steps.
    EXPECT_NEAR(toAxisAngle(pin().orientation).angle * 180 / kPi, 85, 1e-3);
    pin().orientation = fromEuler(100, 0, 0);
    pin().tiltX = 0;
    topple();
    EXPECT_NEAR(toAxisAngle(pin().orientation).angle * 180 / kPi, 90, 1e-3);
}

TEST_F(PinMotion, BallHitTimerRearmsAfter2500Steps)
{
    laneState.pins[0].ballHitTimer = 1;
    for (int i = 0; i < 2499; ++i) advancePinTimers(laneState);
    EXPECT_EQ(laneState.pins[0].ballHitTimer, 2500);
    advancePinTimers(laneState);
    EXPECT_EQ(laneState.pins[0].ballHitTimer, 0);
    EXPECT_EQ(laneState.pins[1].ballHitTimer, 0) << "0 stays 0";
    EXPECT_EQ(laneState.pins[1].clinkTimers[0], 2500);
}
} // namespace
