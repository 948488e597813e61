// Whole deliveries on a fresh rack, played headless through the physics step.
#include <gtest/gtest.h>

#include "audio/sound_ids.h"
#include "game/pinsetter.h"
#include "game/throw.h"
#include "headless/headless_lane.h"
#include "physics/lane.h"
#include "support/recording_audio.h"

namespace {
// Without an aimAngle the optional stays empty and the throw is described by aimX. The fixed
// default seed makes runs repeatable.
ThrowInputs inputsFor(float ballX, float aimX, float power, float spin, std::optional<float> aimAngle = {},
                      uint32_t seed = 1)
{
    ThrowInputs inputs;
    inputs.ballX = ballX;
    inputs.aimX = aimX;
    inputs.power = power;
    inputs.spin = spin;
    inputs.aimAngle = aimAngle;
    inputs.seed = seed;
    return inputs;
}

// Looks at motion as well as the hit timer, so a pin knocked by another pin counts too. It relies
// on racked pins being at rest, otherwise it would be true before the ball arrives.
bool anyPinStruck(const GameState& state)
{
    for (const Pin& pin : state.lane.pins)
        if (pin.ballHitTimer != 0 || pin.velocityX != 0 || pin.velocityZ != 0) return true;
    return false;
}

// Members are built in the order they are declared, so audio must stay above the lane that is
// constructed from it.
class Delivery : public ::testing::Test {
protected:
    void throwBall(const ThrowInputs& inputs)
    {
        // The same inputs go to both calls, and the lane has to be prepared before the ball is
        // thrown.
        lane.prepare(inputs);
        lane.throwBall(inputs);
    }
    const GameState& state() const { return lane.state(); }

    RecordingAudio audio;
    HeadlessLane lane{audio};
};

TEST_F(Delivery, StraightBallAtTheCentreHoldsItsLineIntoThePins)
{
    throwBall(inputsFor(0, 0, 0.5f, 0, 0.0f));
    EXPECT_EQ(state().lane.ball.ballSideSpin, 0);
    int steps = 0;
    while (!anyPinStruck(state()) && steps < 5000) {
        lane.step();
        ++steps;
        // Compared exactly, with no tolerance: with no spin and an angle of 0, nothing may add
        // even a rounding error to x.
        ASSERT_EQ(state().lane.ball.ballX, 0) << "at step " << steps;
    }
    // The head pin stands at z -2, so the first contact comes while the ball is still in front of
    // it.
    EXPECT_GT(state().lane.ball.ballZ, -2) << "reached the head pin";
    EXPECT_EQ(state().lane.ball.gutterSide, 0);
    lane.runDelivery();
    EXPECT_TRUE(lane.deliveryRecorded());
    EXPECT_GE(countPinsDown(state().lane), 1);
}

TEST_F(Delivery, BallSentAcrossTheLaneGuttersYetReachesTheBackWall)
{
    // Aimed from x 10 at the left edge, -21, which is why gutter side 2 is expected below.
    throwBall(inputsFor(10, -21, 1, 45));
    int backWallStep = -1, steps = 0;
    while (!lane.deliveryRecorded() && steps < 20000) {
        lane.step();
        ++steps;
        if (backWallStep < 0 && state().lane.ball.ballAtBackWall) {
            backWallStep = steps;
            // The counter already stands at 2 when the loop first sees the back wall, which
            // explains the 2 subtracted below.
            EXPECT_EQ(state().delivery.settleCounter, 2) << "started at 1, then counted in the same step";
        }
    }
    EXPECT_EQ(state().lane.ball.gutterSide, 2);
    EXPECT_EQ(countPinsDown(state().lane), 0);
    ASSERT_GT(backWallStep, 0);
    // If 100 settle counts were needed, 98 steps would remain after the one that reached the wall.
    // This ties the moment of recording to the wall rather than to the throw.
    EXPECT_EQ(steps - backWallStep, settleStepsUntilRecorded(state()) - 2);
    EXPECT_EQ(audio.plays(SoundRollingGutter), 1u);
    EXPECT_EQ(audio.plays(SoundBackWall), 1u);
    EXPECT_EQ(audio.plays(SoundBallHitPin), 0u);
}

TEST_F(Delivery, HookIntoThePocketKnocksDownAtLeastSeven)
{
    throwBall(inputsFor(10, 12.6f, 0.25f, 22.5f));
    EXPECT_GT(state().lane.ball.ballSideSpin, 0);
    // 99 lies far outside the lane's edges at -21 and 21, so it can mark that no contact has been
    // seen yet.
    float contactX = 99;
    for (int i = 0; i < 20000 && !lane.deliveryRecorded(); ++i) {
        lane.step();
        // Taken once, at the end of the step in which a pin first moves; later deflections must
        // not overwrite it.
        if (contactX == 99 && anyPinStruck(state())) contactX = state().lane.ball.ballX;
    }
    EXPECT_GT(contactX, 1.5f) << "between the head pin and pin 3";
    EXPECT_LT(contactX, 6);
    EXPECT_GE(countPinsDown(state().lane), 7);
    EXPECT_GE(audio.plays(SoundBallHitPin), 1u);
    EXPECT_GE(audio.plays(SoundPinLand), 1u);
}

TEST_F(Delivery, BallPushedOffOnePinStrikesTheNextInTheSameStep)
{
    // The response to pin 4 moves the ball onto pin 8 within one step; tested against
    // where the ball was before, pin 8 would be missed and the rack would fall.
    throwBall(inputsFor(14, 0, 0.75f, -18));
    lane.runDelivery();
    std::vector<int> standing;
    // Converts array indices to pin numbers, so the list below reads as the usual rack: 1, 6, 9
    // and 10 stand and six pins are down.
    for (int i = 0; i < 10; ++i)
        if (isStanding(state().lane.pins[i])) standing.push_back(i + 1);
    EXPECT_EQ(standing, (std::vector<int>{1, 6, 9, 10}));
}

TEST_F(Delivery, SameInputsGiveBitIdenticalResults)
{
    const ThrowInputs inputs = inputsFor(10, 8.4f, 0.75f, 10, {}, 7);
    throwBall(inputs);
    lane.runDelivery();
    // Saved before the second lane runs; the fingerprint stands for the whole lane state, so a
    // tiny drift in the physics should show up here.
    const uint64_t first = laneFingerprint(state().lane);
    const int firstSteps = state().delivery.settleCounter;

    // The second lane gets its own recorder, since sharing one would mix both runs' calls and make
    // the final count meaningless.
    RecordingAudio otherAudio;
    HeadlessLane other(otherAudio);
    other.prepare(inputs);
    other.throwBall(inputs);
    other.runDelivery();
    EXPECT_EQ(laneFingerprint(other.state().lane), first);
    EXPECT_EQ(other.state().delivery.settleCounter, firstSteps);
    EXPECT_EQ(otherAudio.calls.size(), audio.calls.size());
}

TEST_F(Delivery, RunUpCarriesTheBallAndHoldsEverythingElseUntilFrame44)
{
    throwBall(inputsFor(5, 0, 1, 30));
    Assets& assets = lane.assets();
    const float startZ = state().lane.ball.ballZ;
    float lastZ = startZ;
    int steps = 0;
    while (assets.bowlerModel.currentFrame() <= kReleaseFrame && steps < 2000) {
        // Read before the step because stepping can advance the animation; the checks below belong
        // to the frame the step started on.
        const int16_t frame = assets.bowlerModel.currentFrame();
        lane.step();
        ++steps;
        const GameState& s = state();
        // The release frame itself is left out: during that step the ball is let go, so these
        // run-up conditions need not hold any more.
        if (frame < kReleaseFrame) {
            EXPECT_EQ(s.lane.ball.ballReleased, 0);
            EXPECT_NEAR(lastZ - s.lane.ball.ballZ, s.throwing.approachSpeed, 1e-4);
            EXPECT_EQ(s.throwing.ballInHand, 1);
        }
        EXPECT_EQ(s.lane.ball.ballX, 5) << "no ball physics during the run-up";
        EXPECT_EQ(s.lane.ball.ballLift, 17.75f);
        EXPECT_EQ(s.delivery.simulationRan, 0);
        lastZ = s.lane.ball.ballZ;
    }
    EXPECT_EQ(state().lane.ball.ballReleased, 1);
    EXPECT_LT(state().lane.ball.ballZ, startZ - 50);
    EXPECT_EQ(audio.plays(SoundStep), 5u);
    // The loop ended with the animation past the release frame, so this is the first step in which
    // physics may move the ball.
    lane.step();
    EXPECT_EQ(state().delivery.simulationRan, 1) << "frame 45: the ball flies";
    EXPECT_LT(state().lane.ball.ballLift, 17.75f);
    EXPECT_EQ(state().throwing.ballInHand, 0);
}

TEST_F(Delivery, WithPhysicsOffNoPinMovesButTheBallCanBePositioned)
{
    // Prepared but never thrown, so the simulation stays off.
    lane.prepare({});
    GameState& s = lane.state();
    // A velocity that would shift the pin if it were simulated; its x must remain 0.
    s.lane.pins[0].velocityX = 1;
    s.lane.ball.ballLateralVelocity = -4;
    lane.step();
    EXPECT_EQ(s.delivery.simulationRan, 0);
    EXPECT_EQ(s.lane.pins[0].x, 0);
    EXPECT_GT(s.lane.ball.ballX, 10);
    // The bowler follows the ball at a fixed 10 to its left, so positioning the ball moves both.
    EXPECT_EQ(s.throwing.bowlerX, s.lane.ball.ballX - 10);
}
} // namespace
