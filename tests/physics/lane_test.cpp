/*
 * Pins down how the lane is set up between deliveries: the constants worked out at start-up, the
 * rack, the gutter path, and the state reset before a throw. The rack tests start from a lane that
 * already has constants, gutter path and ten pins, then disturb single pins and place them again
 * to see which survive. The remaining tests use a bare state, a lone pin or a headless lane, since
 * they need no rack of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "audio/audio.h"
#include "game/delivery.h"
#include "game/game_state.h"
#include "game/model_animation.h"
#include "headless/headless_lane.h"
#include "physics/lane.h"

namespace {
// The final 1 asks placePins for a full new rack. The tests below pass 0 instead, which keeps the
// result of the ball before.
std::unique_ptr<GameState> freshRack()
{
    auto state = std::make_unique<GameState>();
    initPhysicsConstants(state->lane, state->session.tickStep);
    buildGutterPath(state->lane);
    placePins(state->lane, state->random, lane::kPinDeckY, 1);
    return state;
}

TEST(Lane, StartUpConstantsAreTheFourthPowers)
{
    GameState state;
    // Wiped first, so the values checked can only come from initPhysicsConstants and not from
    // defaults in the struct.
    state.lane.constants = {};
    initPhysicsConstants(state.lane, state.session.tickStep);
    EXPECT_FLOAT_EQ(state.lane.constants.tiltGrowthFactor, 1.024f);
    // For example 0.995 to the fourth power is 0.98014950, equal to this within float rounding.
    EXPECT_FLOAT_EQ(state.lane.constants.pinDamping, 0.98014951f);
    EXPECT_FLOAT_EQ(state.lane.constants.pinLaneDamping, 0.98212123f);
}

TEST(Lane, FreshRackStandsOnItsSpotsWithTurnAngles)
{
    auto state = freshRack();
    EXPECT_EQ(countPinsDown(state->lane), 0);
    std::set<int> turns;
    for (int i = 0; i < 10; ++i) {
        const Pin& pin = state->lane.pins[i];
        EXPECT_EQ(pin.x, kRackPositions[i].x);
        EXPECT_EQ(pin.z, kRackPositions[i].z);
        EXPECT_EQ(pin.inPlay, 1);
        EXPECT_TRUE(isStanding(state->lane.pins[i]));
        EXPECT_GE(pin.turnAngle, 0);
        EXPECT_LT(pin.turnAngle, 360);
        turns.insert(pin.turnAngle);
        // Upright: the spheres sit on the axis at their heights.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(pin.sphereCentres[k].y, kPinSphereHeights[k], 1e-6);
            EXPECT_NEAR(pin.sphereCentres[k].x, 0, 1e-9);
        }
    }
    // Asks only for two different angles among the ten, so the test does not hang on the
    // generator's sequence and pins may share an angle.
    EXPECT_GT(turns.size(), 1u);
}

TEST(Lane, SecondBallRackKeepsStandingPinsAndLeavesKnockedOnesOut)
{
    auto state = freshRack();
    auto& pins = state->lane.pins;
    // Ten degrees is past the standing limit of 7.5, so pins 6 and 9 count as knocked down, one on
    // each axis and with opposite signs. Pin 0 is only pushed aside: it stays upright, so it must
    // return to its spot at 0, -2 with its speed cleared.
    pins[6].tiltX = 10;
    pins[9].tiltZ = -10;
    pins[0].x = 3;
    pins[0].z = -5;
    pins[0].velocityX = 0.5f;
    // Kept for comparison, because a standing pin must not be given a new turn between balls.
    const int16_t turnBefore = pins[0].turnAngle;
    placePins(state->lane, state->random, 20, 0);
    EXPECT_EQ(pins[6].inPlay, 0);
    EXPECT_EQ(pins[9].inPlay, 0);
    EXPECT_EQ(pins[0].inPlay, 1);
    EXPECT_EQ(pins[0].x, 0);
    EXPECT_EQ(pins[0].z, -2);
    EXPECT_EQ(pins[0].velocityX, 0);
    EXPECT_EQ(pins[0].turnAngle, turnBefore);
    EXPECT_EQ(pins[0].y, 20);
    EXPECT_EQ(pins[6].tiltX, 0) << "tilts are cleared after deciding";
    EXPECT_EQ(countPinsDown(state->lane), 2);
    // A pin out of play stays out on the next placing too.
    placePins(state->lane, state->random, 20, 0);
    // The first placing cleared this pin's tilt, so inPlay is now all that keeps it out. Deciding
    // on tilt alone would bring it back.
    EXPECT_EQ(pins[6].inPlay, 0);
}

TEST(Lane, AllTenDownMakesAFreshRackWhateverIsAsked)
{
    auto state = freshRack();
    // With no pin left in play, keeping the standing ones would give an empty rack, so placePins
    // has to ignore the 0 and set all ten.
    for (Pin& pin : state->lane.pins) pin.inPlay = 0;
    placePins(state->lane, state->random, 20, 0);
    EXPECT_EQ(countPinsDown(state->lane), 0);
}

struct TiltCase {
    float tiltX, tiltZ;
    int16_t inPlay;
    bool standing;
};

// The limit itself counts as fallen, and each axis is judged separately: -7.4999 with 7.4999 is a
// combined lean of about 10.6 degrees and still stands. An upright pin out of play does not.
TEST(Lane, StandingMeansInPlayAndTiltedLessThanSevenAndAHalf)
{
    const TiltCase cases[] = {
        {0, 0, 1, true},         {7.4999f, 0, 1, true}, {7.5f, 0, 1, false}, {0, -7.5f, 1, false},
        {-7.4999f, 7.4999f, 1, true}, {0, 0, 0, false},  {90, 0, 1, false},
    };
    for (const TiltCase& c : cases) {
        Pin pin;
        pin.tiltX = c.tiltX;
        pin.tiltZ = c.tiltZ;
        pin.inPlay = c.inPlay;
        EXPECT_EQ(isStanding(pin), c.standing) << c.tiltX << " " << c.tiltZ << " " << c.inPlay;
    }
}

TEST(Lane, GutterPathIsAQuarterCircleThatSinks)
{
    GameState state;
    buildGutterPath(state.lane);
    const auto& path = state.lane.gutterPath;
    EXPECT_NEAR(path[0].lateral, 0, 1e-12);
    EXPECT_NEAR(path[0].height, 4, 1e-12);
    // The checked points fit a circle of radius 4 in one-degree steps with a steady drift. At 45
    // the height is 4 cos 45 = 2.828 less 0.45, giving 2.378; at 89 it is 0.070 less 0.89, giving
    // -0.820.
    EXPECT_NEAR(path[45].lateral, -3.166, 1e-3);
    EXPECT_NEAR(path[45].height, 2.378, 1e-3);
    EXPECT_NEAR(path[89].lateral, -4.667, 1e-3);
    EXPECT_NEAR(path[89].height, -0.820, 1e-3);
}

TEST(Lane, PrepareDeliveryReadiesTheNextDeliveryAndLeavesThePins)
{
    SilentAudio audio;
    HeadlessLane headless(audio);
    GameState& state = headless.state();
    // Everything set from here on differs from what is expected afterwards, so a field that
    // prepareDelivery forgot would show.
    state.lane.ball.ballX = -3;
    state.lane.ball.ballZ = -60;
    state.lane.ball.ballAtBackWall = 1;
    state.delivery.settleCounter = 50000;
    state.throwing.throwStarted = 1;
    state.throwing.approachSpeed = 0.3f;
    state.lane.pins[3].x = 99;
    startAnimation(headless.assets().bowlerModel);
    // Lets a second go by after the animation starts, so that frame 0 at the end cannot be put
    // down to no time having passed.
    headless.clock().nowMs += 1000;
    prepareDelivery(state, headless.assets());
    EXPECT_EQ(state.throwing.bowlerX, 0);
    EXPECT_EQ(state.throwing.bowlerZ, 929);
    EXPECT_EQ(state.lane.ball.ballX, 10);
    EXPECT_EQ(state.lane.ball.ballZ, 929);
    EXPECT_EQ(state.lane.ball.ballLift, 17.75f);
    EXPECT_EQ(state.lane.ball.ballPresent, 1);
    EXPECT_EQ(state.lane.ball.ballAtBackWall, 0);
    EXPECT_EQ(state.delivery.settleCounter, 0);
    EXPECT_EQ(state.delivery.fetchingBall, 1);
    EXPECT_EQ(state.tick.hintState, 1);
    EXPECT_EQ(state.throwing.throwStarted, 0);
    EXPECT_EQ(state.throwing.approachSpeed, 0);
    EXPECT_EQ(state.camera.cameraZ, -929);
    // The pins belong to placePins: even a pin at an impossible x is left alone here.
    EXPECT_EQ(state.lane.pins[3].x, 99);
    EXPECT_FALSE(headless.assets().bowlerModel.animating);
    EXPECT_EQ(headless.assets().bowlerModel.currentFrame(), 0);
}
} // namespace
