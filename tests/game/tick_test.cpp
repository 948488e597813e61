#include <gtest/gtest.h>

#include "audio/audio.h"
#include "game/flow.h"
#include "game/model_animation.h"
#include "game/tick.h"
#include "headless/headless_lane.h"
#include "models/fixtures.h"
#include "support/recording_audio.h"

#include <cmath>
#include <vector>

namespace {
class Tick : public ::testing::Test {
protected:
    void SetUp() override
    {
        lane.prepare({});
        // The ball drifts while held: every physics step damps its lateral velocity,
        // which shows when the periodic block ran.
        state().lane.ball.ballLateralVelocity = -1;
    }
    GameState& state() { return lane.state(); }
    int ticksWithPhysics(int ticks)
    {
        int ran = 0;
        for (int i = 0; i < ticks; ++i) {
            const float before = state().lane.ball.ballLateralVelocity;
            lane.tick();
            if (state().lane.ball.ballLateralVelocity != before) ++ran;
        }
        return ran;
    }
    RecordingAudio audio;
    HeadlessLane lane{audio};
};

TEST_F(Tick, PhysicsPeriodGatesThePeriodicBlock)
{
    const struct {
        int16_t period;
        int ticks;
        int runs;
    } cases[] = {{1, 10, 10}, {2, 10, 5}, {100, 250, 3}, {50, 1, 1}};
    for (const auto& c : cases) {
        lane.prepare({});
        state().lane.ball.ballLateralVelocity = -1;
        state().tick.physicsPeriod = c.period;
        EXPECT_EQ(ticksWithPhysics(c.ticks), c.runs) << "period " << c.period;
        EXPECT_EQ(state().tick.tickCount, c.ticks);
    }
}

TEST_F(Tick, TitleScreenAnimatesButRunsNoPhysics)
{
    state().delivery.onTitle = 1;
    EXPECT_EQ(ticksWithPhysics(20000), 0);
    const TickState& t = state().tick;
    EXPECT_GE(t.titleWobblePhase, 0);
    EXPECT_LT(t.titleWobblePhase, 6.2831855f);
    EXPECT_GE(t.titleScroll, 0);
    EXPECT_LE(t.titleScroll, 16);
    EXPECT_GT(t.titlePinAngle, 0);
    EXPECT_LE(t.titlePinAngle, 360);
    // 20000 * 0.14 degrees = 2800 = 7 * 360 + 280.
    EXPECT_NEAR(t.titlePinAngle, 280, 1.0);
    EXPECT_EQ(t.hintClickPhase, 0) << "no hint on the title screen";
}

// 0.01 a tick in single precision: a fade takes 100 ticks, 101 when the rounding
// leaves a trace above 0.
TEST_F(Tick, FadeInLastsOneHundredTicksAndDropsAFadeOutAskedMeanwhile)
{
    TickState& t = state().tick;
    t.fadeAlpha = 1;
    t.fadingIn = 1;
    int ticks = 0;
    while (t.fadingIn && ticks < 1000) {
        lane.tick();
        if (++ticks == 50) t.fadeOutRequested = 1;
        if (t.fadingIn) {
            EXPECT_EQ(t.fadeOutRequested, ticks >= 50 ? 1 : 0);
        }
    }
    EXPECT_GE(ticks, 100);
    EXPECT_LE(ticks, 101);
    EXPECT_EQ(t.fadeAlpha, 0);
    EXPECT_EQ(t.fadeOutRequested, 0);
    lane.tick();
    EXPECT_EQ(t.fadeAlpha, 0) << "the dropped fade-out does not start";

    t.fadeOutRequested = 1;
    ticks = 0;
    while (!t.fadeOutDone && ticks < 1000) {
        lane.tick();
        ++ticks;
    }
    EXPECT_GE(ticks, 100);
    EXPECT_LE(ticks, 101);
    EXPECT_EQ(t.fadeAlpha, 1);
    EXPECT_EQ(t.fadeOutRequested, 0);
    EXPECT_EQ(t.fadingIn, 0);
}

TEST_F(Tick, StartUpDefaultsAreBlackAndFadingIn)
{
    const TickState t;
    EXPECT_EQ(t.fadeAlpha, 1);
    EXPECT_EQ(t.fadingIn, 1);
    EXPECT_EQ(t.fadeOutRequested, 0);
    EXPECT_EQ(t.fadeOutDone, 0);
    EXPECT_EQ(t.physicsPeriod, 1);
}

// The fetch animation runs on the periodic block's time: frame 30 of 60 at 30 frames
// a second comes after 250 physics steps at any slow-motion period.
TEST_F(Tick, FetchEndsAtFrameThirtyOfTheSlowedGameTime)
{
    for (int16_t period : {int16_t{1}, int16_t{7}, int16_t{100}}) {
        lane.prepare({});
        GameState& s = state();
        s.delivery.fetchingBall = 1;
        s.delivery.ballReturnStage = 1;
        s.tick.hintState = 0;
        s.tick.physicsPeriod = period;
        startAnimation(lane.assets().bowlerGettingBallModel);
        int ticks = 0;
        while (s.delivery.fetchingBall == 1 && ticks < 30000) {
            lane.tick();
            ++ticks;
            // The ball return itself keeps full speed: it only has to hold the ball.
            if (lane.assets().bowlerGettingBallModel.currentFrame() < 10) {
                EXPECT_NE(s.delivery.ballReturnStage, 0);
            }
        }
        EXPECT_EQ(s.delivery.fetchingBall, 0) << "period " << period;
        EXPECT_EQ(s.delivery.ballReturnStage, 0);
        EXPECT_EQ(s.tick.hintState, 2);
        EXPECT_EQ(ticks, 250 * period + 1) << "period " << period;
    }
}

// Slow motion shows the same shot, only slower: the run-up follows the physics steps,
// so the ball leaves the hand at the same point and the pins fall the same way.
TEST_F(Tick, ADeliveryInSlowMotionEndsAsAtFullSpeed)
{
    const ThrowInputs inputs{12, 6, 0.8f, 30, std::nullopt, 3};
    std::vector<uint64_t> fingerprints;
    for (int16_t period : {int16_t{1}, int16_t{3}}) {
        lane.prepare(inputs);
        state().tick.physicsPeriod = period;
        lane.throwBall(inputs);
        for (int i = 0; i < 60000 && !lane.deliveryRecorded(); ++i) lane.tick();
        ASSERT_TRUE(lane.deliveryRecorded()) << "period " << period;
        fingerprints.push_back(laneFingerprint(state().lane));
    }
    EXPECT_EQ(fingerprints[1], fingerprints[0]);
}

TEST_F(Tick, HintTwoSwaysAFullCycleThenClicksOnce)
{
    TickState& t = state().tick;
    t.hintState = 2;
    t.hintSwayPhase = 0;
    t.hintClickPhase = 1.5707964f;
    // 0.02 a tick: the sway cycle takes 315 ticks.
    for (int i = 0; i < 314; ++i) {
        lane.tick();
        ASSERT_EQ(t.hintClickPhase, 1.5707964f) << "no click while swaying, tick " << i;
    }
    // The click runs from pi/2 round to pi/2 again (3pi/2 at 0.014 a tick), then the sway restarts.
    int clickTicks = 0;
    while (t.hintSwayPhase != 0 && clickTicks < 1000) {
        lane.tick();
        ++clickTicks;
    }
    EXPECT_NEAR(clickTicks, 338, 2);
    EXPECT_EQ(t.hintClickPhase, 1.5707964f);
}

TEST_F(Tick, HintClickWrapsForTheOtherHints)
{
    TickState& t = state().tick;
    t.hintState = 4;
    for (int i = 0; i < 10000; ++i) {
        lane.tick();
        ASSERT_LT(t.hintClickPhase, 4.712389f);
        ASSERT_GE(t.hintClickPhase, 0);
    }
    t.hintState = 0;
    const float held = t.hintClickPhase;
    lane.tick();
    EXPECT_EQ(t.hintClickPhase, held);
}
} // namespace

namespace {
TEST_F(Tick, FinishedTuneIsFollowedOnlyInAGameOnceTheFadeIsOver)
{
    const struct {
        int16_t onTitle;
        float fadeAlpha;
        bool next;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 0.5f, false}};
    for (const auto& c : cases) {
        lane.prepare({});
        MusicState& music = state().music;
        music.musicPlaying = 1;
        music.playlistSize = 5;
        music.musicStreams = {11, 12, 13, 14, 15};
        music.trackPos = 0; // tune 11 has ended: it is not among the playing streams
        state().delivery.onTitle = c.onTitle;
        state().tick.fadeAlpha = c.fadeAlpha;
        audio.clear();
        lane.tick();
        const bool started = !audio.callsOf(RecordingAudio::Op::PlayStream, 12).empty();
        EXPECT_EQ(started, c.next) << c.onTitle << " " << c.fadeAlpha;
    }
}
} // namespace

namespace {
// A bowler file whose frame rate makes its length absurd (1e-30 frames a second gives
// 6e34 ms) times the fetch and the run-up as a model without an animation does.
TEST_F(Tick, ABowlerAnimationOfImplausibleLengthGetsTheStandInTiming)
{
    ms3d::FileModel file = oneTriangleFile();
    file.animationFps = 1e-30f;
    file.totalFrames = 60;
    Assets& assets = lane.assets();
    for (Ms3dModel* model : {&assets.bowlerModel, &assets.bowlerWithBallModel, &assets.bowlerGettingBallModel,
                             &assets.bowlerGettingBallNoBallModel})
        ASSERT_EQ(loadBytes(*model, ms3d::writeFile(file)), "");
    ASSERT_TRUE(std::isfinite(assets.bowlerModel.totalTime));
    ensureBowlerAnimations(assets);

    lane.prepare({});
    GameState& s = state();
    s.delivery.fetchingBall = 1;
    startAnimation(assets.bowlerGettingBallModel);
    int ticks = 0;
    while (s.delivery.fetchingBall == 1 && ticks < 5000) {
        lane.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 251) << "frame 30 of the stand-in's 60 at 30 a second";
    lane.throwBall({});
    lane.runDelivery();
    EXPECT_TRUE(lane.deliveryRecorded()) << "the ball left the hand and the delivery ended";
}
} // namespace
