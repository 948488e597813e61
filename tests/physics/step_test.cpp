// The lane step's contract: what it reports, in what order, and the lane it hands back
// for the pins record; and how the game turns the reports into sound.
#include <gtest/gtest.h>

#include <vector>

#include "audio/sound_ids.h"
#include "base/random.h"
#include "game/lane_sounds.h"
#include "physics/lane.h"
#include "physics/step.h"
#include "physics/step_events.h"
#include "support/recording_audio.h"

namespace {
// Gives each test a full rack and a released ball rolling on the lane surface, so a test needs
// only to move the ball or disturb a pin before calling simulateLane.
class LaneStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Uses the tick step that is later handed to simulateLane, so the constants match the
        // steps they are applied to.
        initPhysicsConstants(laneState, inputs.tickStep);
        buildGutterPath(laneState);
        placePins(laneState, random, lane::kPinDeckY, 1);
        inputs.ballSimulated = true;
        BallState& ball = laneState.ball;
        ball.ballPresent = 1;
        ball.ballReleased = 1;
        ball.ballLift = 0;
        // Carries the ball 2 towards the pins in one step, which is how 201 becomes 199 in the
        // crossing test.
        ball.ballForwardSpeed = 8;
    }
    // Drops positions and flags, leaving just the order to compare.
    std::vector<StepEventKind> kinds(const StepResult& result) const
    {
        std::vector<StepEventKind> found;
        for (const StepEvent& e : eventsOf(result.events)) found.push_back(e.kind);
        return found;
    }

    LaneState laneState;
    RandomGenerator random;
    StepInputs inputs;
};

TEST_F(LaneStep, ReportsInTheOrderTheStagesRan)
{
    BallState& ball = laneState.ball;
    ball.ballZ = 700;
    ball.ballLift = 0.1f; // lands in this step
    Pin& toppling = laneState.pins[0];
    // The rate grows to 1.024 before it is added, so the tilt would reach 90.524 and the pin lands
    // in this step.
    toppling.tiltX = 89.5f;
    toppling.tiltRateX = 1;
    Pin& sliding = laneState.pins[9];
    // One step takes it to x 28, where its base end at 30.5 is beyond the wall's 29.75.
    sliding.x = 27;
    sliding.velocityX = 1;

    const StepResult result = simulateLane(laneState, inputs);

    EXPECT_TRUE(result.simulated);
    // Pin 0 topples and pin 9 slides, yet the slide is reported first. So all the pins slide
    // before any topples; handling them one by one would report pin 0's landing first.
    const std::vector<StepEventKind> expected{StepEventKind::BallLanded, StepEventKind::PinHitWall,
                                              StepEventKind::PinLanded};
    EXPECT_EQ(kinds(result), expected) << "ball, then the pins' slide, then their toppling";
}

TEST_F(LaneStep, BackWallIsReportedWithTheBallsX)
{
    BallState& ball = laneState.ball;
    ball.ballX = -3;
    ball.ballZ = -59; // 2 on: its front passes z -64
    const StepResult result = simulateLane(laneState, inputs);
    // Stops the test on a mismatch, because the next line reads the first event.
    ASSERT_EQ(kinds(result), std::vector<StepEventKind>{StepEventKind::BallHitBackWall});
    EXPECT_EQ(eventsOf(result.events)[0].x, -3);
    EXPECT_EQ(laneState.ball.ballAtBackWall, 1);
}

TEST_F(LaneStep, CrossingTheShotLineHandsBackTheLaneAsItWasThere)
{
    BallState& ball = laneState.ball;
    ball.ballX = 21.5f; // over the edge: the step drops it into the gutter after the crossing
    ball.ballZ = 201;
    Pin& falling = laneState.pins[3]; // leaves play in this step's pin stage
    falling.pitState = 1;
    // The next fall takes it past -100, the depth at which a pin leaves play.
    falling.pitDrop = -99.9f;
    falling.pitFallSpeed = 1;

    const StepResult result = simulateLane(laneState, inputs);

    ASSERT_TRUE(result.shotLineCrossing);
    const LaneSnapshot& crossing = *result.shotLineCrossing;
    // The snapshot is taken after the ball has moved from 201 but before the gutter check, so x is
    // still 21.5 and the side still 0.
    EXPECT_EQ(crossing.ball.ballZ, 199);
    EXPECT_EQ(crossing.ball.ballX, 21.5f);
    EXPECT_EQ(crossing.ball.gutterSide, 0);
    // Still in play here because the copy was made before the pin stage. Taking it at the end of
    // the step would lose pin 3 from the record.
    EXPECT_EQ(crossing.pinInPlay[3], 1);
    // Turn angles do not change during the step, so the finished lane can serve as the expected
    // value.
    EXPECT_EQ(crossing.pinTurnAngle, snapshotLane(laneState).pinTurnAngle);
    // ...while the lane itself has moved on.
    EXPECT_EQ(laneState.ball.ballX, 21);
    EXPECT_EQ(laneState.ball.gutterSide, 1);
    EXPECT_EQ(laneState.pins[3].inPlay, 0);
}

TEST_F(LaneStep, NoCrossingOnceTheShotIsTakenOrBeforeTheLine)
{
    laneState.ball.ballZ = 201;
    // The ball passes the line exactly as in the test above, so only this flag holds the snapshot
    // back.
    inputs.shotTaken = true;
    EXPECT_FALSE(simulateLane(laneState, inputs).shotLineCrossing);
    laneState.ball.ballZ = 300;
    // Cleared again so that only the position decides: from 300 the ball gets no further than 298.
    inputs.shotTaken = false;
    EXPECT_FALSE(simulateLane(laneState, inputs).shotLineCrossing);
}

TEST(StepEventsDeathTest, OneEventMoreThanTheBoundAborts)
{
    // The block runs in a child process, so the abort does not end the test run. The loop's <=
    // adds one event more than the bound, and the message shows the abort came from that check.
    EXPECT_DEATH(
        {
            StepEvents events;
            for (int i = 0; i <= kMaxStepEvents; ++i) addEvent(events, {StepEventKind::PinHitPin, 0});
        },
        "more than 88 events in one step");
}

TEST(LaneSounds, EachEventPlaysItsSoundsWithItsPan)
{
    using Op = RecordingAudio::Op;
    // For a Stop just the operation and the sound are compared, so the zeros in those rows have no
    // effect.
    struct Expected {
        Op op;
        int sound, volume, pan;
    };
    // Two pan rules are at work. Ball rolling, gutter and back wall sounds drop the fraction of x
    // first and then triple it: -2.5 gives -6 and 7.9 gives 21. Sounds of struck pins triple
    // first, drop the fraction, then halve: 12.5 gives 37, then 18. The last row has no calls
    // because a pin hitting the wall after the ball reached the back is silent.
    const struct {
        StepEvent event;
        std::vector<Expected> calls;
    } cases[] = {
        {{StepEventKind::BallLanded, -2.5f},
         {{Op::Play, SoundRolling, -1, -6}, {Op::Play, SoundStartRolling, -1, -6}}},
        {{StepEventKind::BallEnteredGutter, -21, 2},
         {{Op::Play, SoundRollingGutter, -1, -63}, {Op::Play, SoundStartRolling, -1, -63}}},
        {{StepEventKind::BallEnteredGutter, 21, 1},
         {{Op::Play, SoundRollingGutter, -1, 63}, {Op::Play, SoundStartRolling, -1, 63}}},
        {{StepEventKind::BallHitBackWall, 7.9f},
         {{Op::Stop, SoundRolling, 0, 0}, {Op::Stop, SoundRollingGutter, 0, 0}, {Op::Play, SoundBackWall, -1, 21}}},
        // The pins' pan truncates three times x before halving: -7.5 gives -3, not -4.
        {{StepEventKind::BallHitPin, -2.5f}, {{Op::Play, SoundBallHitPin, -1, -3}}},
        {{StepEventKind::PinLanded, 6}, {{Op::Play, SoundPinLand, -1, 9}}},
        {{StepEventKind::PinHitPin, 12.5f}, {{Op::Play, SoundPinHitPin, 50, 18}}},
        {{StepEventKind::PinHitWall, 28, 0, false}, {{Op::Play, SoundPinHitWall, -1, 42}}},
        {{StepEventKind::PinHitWall, 28, 0, true}, {}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so calls cannot add up across events.
        RecordingAudio audio;
        playLaneSound(audio, c.event);
        // Must stop on a mismatch, as the loop indexes both lists by the expected size. It is also
        // the whole check for the silent case.
        ASSERT_EQ(audio.calls.size(), c.calls.size()) << static_cast<int>(c.event.kind);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const RecordingAudio::Call& call = audio.calls[i];
            EXPECT_EQ(call.op, c.calls[i].op) << static_cast<int>(c.event.kind) << " call " << i;
            EXPECT_EQ(call.index, c.calls[i].sound) << static_cast<int>(c.event.kind) << " call " << i;
            if (call.op != Op::Play) continue;
            EXPECT_EQ(call.volume, c.calls[i].volume) << static_cast<int>(c.event.kind) << " call " << i;
            EXPECT_EQ(call.pan, c.calls[i].pan) << static_cast<int>(c.event.kind) << " call " << i;
        }
    }
}
} // namespace
