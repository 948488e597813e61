// The game's own tick on the game's own models, paced by the tick schedule on the real
// clock with every wake-up 1 to 3 ms late, as on a busy machine. Whatever the wake-ups,
// the bowler's animations must follow game time, so the fetch, the release and the
// outcome are those of a run on simulated time, and a throw's record replays as it went.
#include "audio/audio.h"
#include "game/assets.h"
#include "game/flow.h"
#include "game/model_animation.h"
#include "game/pinsetter.h"
#include "game/scoring.h"
#include "game/shot_replay.h"
#include "game/throw.h"
#include "game/tick.h"
#include "headless/headless_lane.h"
#include "physics/lane.h"
#include "shell/tick_thread.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace {
class LateWakeUps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureBowlerAnimations(*assets);
        reference.prepare(inputs);
        state = std::make_unique<GameState>(reference.state());
    }

    // Ticks until `done` holds, each wake-up late by 1 to 3 ms; returns the ticks run.
    int runLate(const std::function<bool()>& done, int maxTicks)
    {
        std::mt19937 random(17);
        std::uniform_int_distribution<int> lateUs(1000, 3000);
        TickSchedule schedule;
        schedule.start(TickSchedule::Clock::now());
        int ticks = 0;
        while (!done() && ticks < maxTicks) {
            std::this_thread::sleep_until(schedule.nextDeadline + std::chrono::microseconds(lateUs(random)));
            const int due = schedule.ticksDue(TickSchedule::Clock::now());
            for (int i = 0; i < due && !done() && ticks < maxTicks; ++i, ++ticks)
                simulationTick(*state, *assets, audio);
        }
        return ticks;
    }

    // The clicks of HeadlessLane::throwBall, on this state and these models.
    void throwBall()
    {
        ThrowState& throwing = state->throwing;
        throwing.aimX = inputs.aimX;
        throwing.aimZ = aimZFor(inputs.aimX);
        throwing.power = inputs.power;
        throwing.spin = inputs.spin;
        throwing.aimAngle = aimAngleFor(state->lane.ball.ballX, throwing.aimX, throwing.aimZ);
        throwing.throwPhase = 3;
        releaseThrowClick(*state, *assets);
    }

    bool recorded() const { return state->delivery.settleCounter >= settleStepsUntilRecorded(*state); }

    SilentAudio audio;
    const ThrowInputs inputs{12, 6, 0.8f, 30, std::nullopt, 3};
    HeadlessLane reference{audio};
    std::unique_ptr<Assets> assets = std::make_unique<Assets>(); // as the game makes them
    std::unique_ptr<GameState> state;
};

TEST_F(LateWakeUps, TheFetchEndsAtFrameThirtyOfGameTime)
{
    state->delivery.fetchingBall = 1;
    state->delivery.ballReturnStage = 1;
    startAnimation(assets->bowlerGettingBallModel);
    const int ticks = runLate([this] { return state->delivery.fetchingBall == 0; }, 2000);
    EXPECT_EQ(ticks, 251) << "frame 30 of 60 at 30 a second is 1000 ms of game time";
}

TEST_F(LateWakeUps, TheThrowGivesTheOutcomeOfAnOnTimeRunAndItsRecordReplaysIt)
{
    reference.throwBall(inputs);
    for (int i = 0; i < 20000 && !reference.deliveryRecorded(); ++i) reference.tick();
    ASSERT_TRUE(reference.deliveryRecorded());

    throwBall();
    const int release = runLate([this] { return state->lane.ball.ballReleased == 1; }, 2000);
    runLate([this] { return recorded(); }, 20000);
    ASSERT_TRUE(recorded());
    // Frame 44 at 30 frames a second is 1466.7 ms: the tick that reads 1468 ms, the
    // 368th after the click, releases the ball.
    EXPECT_EQ(release, 368);
    EXPECT_EQ(laneFingerprint(state->lane), laneFingerprint(reference.state().lane));
    EXPECT_EQ(standingPinsMask(*state), standingPinsMask(reference.state()));

    // What kegrush-sim replay --from throw does with the record taken at the click.
    HeadlessLane replay(audio);
    replay.prepare(ThrowInputs{});
    replayFromThrow(replay.state(), replay.assets(), audio, state->replay.shotAtThrow);
    replay.state().delivery.ballPhysicsOn = 1;
    replay.runDelivery();
    ASSERT_TRUE(replay.deliveryRecorded());
    EXPECT_EQ(standingPinsMask(replay.state()), standingPinsMask(*state));
    EXPECT_EQ(countPinsDown(replay.state().lane), countPinsDown(state->lane));
}
} // namespace
