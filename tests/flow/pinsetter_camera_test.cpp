// The pinsetter, the sweeper and the ball return, and the camera, on small scenes.
#include <gtest/gtest.h>

#include "audio/sound_ids.h"
#include "game/camera.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/pinsetter.h"
#include "physics/lane.h"
#include "support/recording_audio.h"

namespace {
// A new game starts with its rack still up in the setter and the setter lowering it. This puts
// fresh pins straight on the deck and sets the setter idle, so a test can give its own command.
std::unique_ptr<GameState> rackOnDeck()
{
    auto s = std::make_unique<GameState>();
    newGame(*s);
    placePins(s->lane, s->random, lane::kPinDeckY, 1);
    s->pinsetter.setterState = 0;
    return s;
}

TEST(Setter, LowersAFreshRackWithItselfThenRisesOutOfSight)
{
    auto s = std::make_unique<GameState>();
    RecordingAudio audio;
    newGame(*s); // a rack at 37.5, setter state 1
    int steps = 0;
    // The step cap turns a setter that never finishes into a failed check instead of an endless
    // loop. The count runs on into the second loop, so both phases share the cap.
    while (s->pinsetter.setterState == 1 && steps < 1000) {
        setterStep(*s, audio);
        ++steps;
    }
    EXPECT_EQ(steps, 150);
    for (const Pin& pin : s->lane.pins) EXPECT_EQ(pin.y, lane::kPinDeckY);
    EXPECT_EQ(s->pinsetter.setterHeight, 0);
    while (s->pinsetter.setterState != 0 && steps < 1000) {
        setterStep(*s, audio);
        ++steps;
    }
    EXPECT_EQ(s->pinsetter.setterHeight, 30);
}

// Nothing is left to move in either command, so the state must advance by itself; a setter that
// waited for movement would stay stuck.
TEST(Setter, ACommandGivenAtItsEndPositionDoesNotWait)
{
    auto s = rackOnDeck();
    RecordingAudio audio;
    s->pinsetter.setterState = 1; // every pin already on the deck
    s->pinsetter.setterHeight = 0;
    for (int i = 0; i < 200 && s->pinsetter.setterState != 0; ++i) setterStep(*s, audio);
    EXPECT_EQ(s->pinsetter.setterState, 0);
    s->pinsetter.setterState = 3;
    s->pinsetter.setterHeight = 0;
    setterStep(*s, audio);
    EXPECT_EQ(s->pinsetter.setterState, 4);
}

TEST(Setter, LiftsOnlyTheStandingPinsAndStillsThem)
{
    auto s = rackOnDeck();
    RecordingAudio audio;
    // A tilt of 30 counts as fallen while 3 still counts as standing. The first pin must stay on
    // the deck, and the second must be lifted with its tilt and speed cleared.
    s->lane.pins[0].tiltX = 30; // down
    s->lane.pins[1].velocityX = 0.5f;
    s->lane.pins[1].tiltZ = 3; // still standing
    s->pinsetter.setterState = 3;
    for (int i = 0; i < 400 && s->pinsetter.setterState != 0; ++i) setterStep(*s, audio);
    EXPECT_EQ(s->lane.pins[0].y, lane::kPinDeckY);
    EXPECT_EQ(s->lane.pins[1].y, kKeptPinsHeight);
    EXPECT_EQ(s->lane.pins[1].velocityX, 0);
    EXPECT_EQ(s->lane.pins[1].tiltZ, 0);
    EXPECT_NEAR(s->pinsetter.setterHeight, 12.5f, 0.2f) << "the setter stops with the pins";
}

TEST(Sweeper, PushesReachedPinsWithOneLandingSoundPerCycle)
{
    auto s = rackOnDeck();
    RecordingAudio audio;
    s->lane.pins[0].tiltX = 90; // down on the deck
    s->lane.pins[4].tiltX = 90;
    // Z falls towards the back of the lane, so the bar at -10 has passed the head pin at -2 but
    // has not reached the fifth pin.
    s->pinsetter.sweeperZ = -10;
    sweepPins(*s, 1, audio);
    EXPECT_LT(s->lane.pins[0].z, -11); // the head pin (z -2) is pushed behind the bar
    EXPECT_EQ(s->lane.pins[4].z, kRackPositions[4].z) << "pins behind the bar stay";
    EXPECT_EQ(s->lane.pins[2].z, kRackPositions[2].z) << "standing pins are not swept in mode 1";
    s->pinsetter.sweeperZ = -20;
    sweepPins(*s, 1, audio);
    EXPECT_LT(s->lane.pins[4].z, -21);
    // Two pins were swept in two separate calls, yet the sound played only once.
    EXPECT_EQ(audio.plays(SoundPinLand), 1u);
    sweepPins(*s, 0, audio);
    EXPECT_LT(s->lane.pins[2].z, -21) << "mode 0 takes every pin in play";
}

TEST(BallReturn, BouncesOffTheEndStopUntilItStays)
{
    auto s = std::make_unique<GameState>();
    RecordingAudio audio;
    newGame(*s);
    int ticks = 0;
    // Stage 3 is the resting stage; the cap keeps a ball that bounces forever from hanging the
    // test.
    while (s->delivery.ballReturnStage != 3 && ticks < 5000) {
        ballReturnStep(*s, audio);
        ++ticks;
    }
    ASSERT_EQ(s->delivery.ballReturnStage, 3);
    EXPECT_EQ(s->pinsetter.ballReturnRoll, 68);
    EXPECT_GT(s->pinsetter.ballReturnVelocity, -0.25f);
    EXPECT_EQ(audio.plays(SoundBallReturnSpit), 1u);
    EXPECT_GE(audio.plays(SoundBallReturnClick), 2u);
    const float rest = s->pinsetter.ballReturnRoll;
    // Once at rest, a further step must not move the ball.
    ballReturnStep(*s, audio);
    EXPECT_EQ(s->pinsetter.ballReturnRoll, rest);
}

TEST(Camera, FollowsTheBallThenGlidesBackAtOneUnitAPass)
{
    auto s = std::make_unique<GameState>();
    s->lane.ball.ballZ = 400;
    s->lane.ball.ballX = 5;
    s->lane.ball.ballForwardSpeed = 4;
    updateCameraTargets(*s);
    // The target lies 15 units behind the ball: -(400 + 15).
    EXPECT_EQ(s->camera.cameraTargetZ, -415);
    EXPECT_EQ(s->camera.cameraTargetY, 0);
    easeCamera(*s);
    EXPECT_EQ(s->camera.cameraZ, -929 + 16);
    EXPECT_FLOAT_EQ(s->camera.cameraX, 9.6f);

    // With the ball on its way back, the target turns to 15 units behind the camera's starting
    // place at -929, and the camera moves one unit a pass, here from -20 to -21.
    s->lane.ball.ballReturnProgress = 2;
    s->delivery.settleCounter = 501;
    s->camera.cameraZ = -20;
    updateCameraTargets(*s);
    EXPECT_EQ(s->camera.cameraTargetZ, -(929 + 15));
    easeCamera(*s);
    EXPECT_EQ(s->camera.cameraZ, -21);
    s->lane.ball.ballForwardSpeed = 0;
    // The target now lies ahead of the camera, so any movement would show as a value above -21.
    s->camera.cameraTargetZ = 0;
    easeCamera(*s);
    EXPECT_EQ(s->camera.cameraZ, -21) << "a ball at rest cannot pull the camera forward";
}

TEST(Scoreboard, SlidesInNearTheBowlerAndOutElsewhere)
{
    auto s = std::make_unique<GameState>();
    newGame(*s);
    // While the camera is at the bowler's end, repeated calls must leave the board fully in, at 0.
    for (int i = 0; i < 100; ++i) slideScoreboard(*s);
    EXPECT_EQ(s->cameraMotion.scoreboardSlide, 0);
    s->camera.cameraZ = -300;
    slideScoreboard(*s); // notices the camera has left
    slideScoreboard(*s);
    EXPECT_EQ(s->cameraMotion.scoreboardSlide, 1);
}
} // namespace
