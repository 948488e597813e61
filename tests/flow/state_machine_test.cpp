// The screens and the delivery cycle through the real tick: which clicks are taken,
// the fades between screens, the keys and the meters.
#include <gtest/gtest.h>

#include "audio/sound_ids.h"
#include "game/controls.h"
#include "game/flow.h"
#include "game/pinsetter.h"
#include "game/throw.h"
#include "headless/headless_game.h"
#include "support/recording_audio.h"

namespace {
class GameFlow : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.startGame()) << game.failure(); }
    GameState& state() { return game.state(); }
    // The click only leaves a flag in the input; the tick that follows acts on it or drops it.
    void clickAndTick()
    {
        game.click();
        game.tick();
    }
    // The fetch over, the bowler positioned and the meters about to run.
    void fetchBall()
    {
        // The order matters: a click before the lane is ready would not start the fetch, and the
        // meters take clicks only when the fetch is over. The result is void because ASSERT macros
        // can only be used in such functions.
        ASSERT_TRUE(game.runUntil([this](const GameState&) { return game.readyForDelivery(); }, 40000));
        clickAndTick();
        ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.fetchingBall == 0; }, 2000));
    }

    RecordingAudio audio;
    HeadlessGame game{audio, 3};
};

TEST_F(GameFlow, FetchClickStartsTheFetchOnceAndLaterClicksOnlyHideTheHint)
{
    ASSERT_TRUE(game.runUntil([this](const GameState&) { return game.readyForDelivery(); }, 100));
    EXPECT_EQ(state().tick.hintState, 1);
    clickAndTick();
    EXPECT_EQ(state().delivery.fetchStarted, 1);
    EXPECT_EQ(state().tick.hintState, 0);
    // The animation needs time to move on; after a single tick a restart could not be told from
    // normal progress.
    for (int i = 0; i < 100; ++i) game.tick();
    const int16_t frame = game.assets().bowlerGettingBallModel.currentFrame();
    clickAndTick(); // a second click must not restart the animation
    // Equal is allowed, since one tick need not be enough to reach the next frame.
    EXPECT_GE(game.assets().bowlerGettingBallModel.currentFrame(), frame);
    EXPECT_EQ(state().throwing.throwPhase, 0);
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.fetchingBall == 0; }, 1000));
    // The hint has gone from 1, asking for the fetch, through 0, hidden, to 2 when the bowler can
    // be positioned.
    EXPECT_EQ(state().tick.hintState, 2);
    EXPECT_EQ(state().delivery.ballReturnStage, 0); // the ball has left the return
}

TEST_F(GameFlow, ThreeClicksStopTheMetersAndTheFourthThrows)
{
    fetchBall();
    const std::array<int16_t, 3> hints{3, 4, 5};
    // The clicks leave the positioning for the aim, the power and the spin in turn: throwPhase
    // goes 0, 1, 2, 3 and the hint 3, 4, 5.
    for (int16_t phase = 0; phase < 3; ++phase) {
        clickAndTick();
        EXPECT_EQ(state().throwing.throwPhase, phase + 1);
        EXPECT_EQ(state().tick.hintState, hints[static_cast<size_t>(phase)]);
        // Lets the meter that has just started run for a while, so that the next click stops it in
        // motion.
        for (int i = 0; i < 37; ++i) game.tick();
    }
    clickAndTick();
    EXPECT_EQ(state().throwing.throwStarted, 1);
    EXPECT_EQ(state().throwing.throwPhase, 0);
    EXPECT_EQ(state().delivery.ballPhysicsOn, 1);
    EXPECT_EQ(state().tick.hintState, 0);
}

TEST_F(GameFlow, ClicksDuringTheApproachTheRollAndTheSweepAreDropped)
{
    fetchBall();
    for (int i = 0; i < 4; ++i) clickAndTick(); // a throw straight away
    ASSERT_EQ(state().throwing.throwStarted, 1);
    // Compares the phase and the hint across one click and one tick. The flag must be cleared too,
    // because a click left waiting would act later, when the game takes clicks again.
    auto clickChangesNothing = [this](const char* when) {
        const int16_t phase = state().throwing.throwPhase;
        const int16_t hint = state().tick.hintState;
        game.click();
        game.tick();
        EXPECT_EQ(state().input.leftButtonClicked, 0) << when << ": the click is consumed";
        EXPECT_EQ(state().throwing.throwPhase, phase) << when;
        EXPECT_EQ(state().tick.hintState, hint) << when;
    };
    clickChangesNothing("approach");
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.lane.ball.ballReleased == 1; }, 2000));
    clickChangesNothing("roll");
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.settleCounter > kKeepStandingCycle; }, 20000));
    clickChangesNothing("sweep");
    // The cycle still reaches the next delivery, so the dropped clicks have not held it up.
    ASSERT_TRUE(game.runUntil([this](const GameState&) { return game.readyForDelivery(); }, 20000));
}

TEST_F(GameFlow, ThrowClickWhileTheSimulationStillRunsIsDropped)
{
    fetchBall();
    for (int i = 0; i < 3; ++i) clickAndTick();
    // Set by hand to get a throw click while the physics run, with the bowler waiting at the spin
    // meter.
    state().delivery.ballPhysicsOn = 1; // pins still moving from before
    game.tick();
    ASSERT_EQ(state().delivery.simulationRan, 1);
    clickAndTick();
    EXPECT_EQ(state().throwing.throwStarted, 0);
    // The refused click leaves the spin meter running, so the player can simply click again.
    EXPECT_EQ(state().throwing.throwPhase, 3);
    state().delivery.ballPhysicsOn = 0;
    game.tick();
    clickAndTick();
    EXPECT_EQ(state().throwing.throwStarted, 1);
}

TEST_F(GameFlow, EscapeStopsTheRollingSoundsAndReturnsToTheTitleAfterTheFade)
{
    fetchBall();
    game.setKey(VkEscape, true);
    game.tick();
    // Released before the title comes up, because Escape on the main menu means Quit.
    game.setKey(VkEscape, false);
    EXPECT_EQ(state().tick.fadeOutRequested, 1);
    // The whole list is compared, so these two must be the only sounds stopped since the game
    // began, and in this order.
    EXPECT_EQ(audio.stopped(), (std::vector<int>{SoundRolling, SoundRollingGutter}));
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.onTitle == 1; }, 200));
    EXPECT_EQ(state().screen.highScoresOpen, 0);
    EXPECT_EQ(state().screen.mainMenuSlide, 1);
    // The screen changes while the picture is faded out, so the title appears with its fade-in
    // still to run.
    EXPECT_EQ(state().tick.fadingIn, 1);
    EXPECT_EQ(state().controls.cursorX, 10);
    // Play again: a fresh game.
    ASSERT_TRUE(game.startGame()) << game.failure();
    EXPECT_EQ(state().delivery.ballIndex, 0);
    // -1 is an empty slot; a 0 here would mean a gutter ball already bowled.
    EXPECT_EQ(state().score.marks[0], -1);
}

TEST_F(GameFlow, GameOverClickRequestsTheFadeAndOpensTheHighScorePage)
{
    AutoPlayer gutter(Strategy::Gutter, 1);
    for (int n = 0; n < 12; ++n) {
        // With all ten bits set, the rack goes down whatever the gutter ball does, and twelve such
        // deliveries make the perfect game.
        ASSERT_TRUE(game.playDelivery(gutter.nextThrow(state()), [](GameState& s) { knockPinsDown(s, 0x3FF); }))
            << game.failure();
    }
    ASSERT_EQ(state().delivery.gameComplete, 1);
    EXPECT_EQ(state().score.frameTotals[9], 300);
    // Long enough for a game that moved on by itself to show it: none of the three states checked
    // below may have changed without a click.
    for (int i = 0; i < 3000; ++i) game.tick(); // the panels wait for the click
    EXPECT_EQ(state().delivery.onTitle, 0);
    EXPECT_EQ(state().delivery.fetchingBall, 0) << "no next delivery after the tenth frame";
    EXPECT_EQ(state().tick.fadeOutRequested, 0);
    clickAndTick();
    EXPECT_EQ(state().tick.fadeOutRequested, 1);
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.onTitle == 1; }, 200));
    EXPECT_EQ(state().screen.highScoresOpen, 1);
    // Exactly one play, even though the game-over screen has been up for more than 3000 ticks.
    EXPECT_EQ(audio.plays(SoundEndgame0 + 3), 1u) << "the perfect game's voice line";
}

TEST_F(GameFlow, QuitOnTheTitleEndsTheProgramAfterTheFade)
{
    // The first Escape only leaves the game for the title; the second one, below, chooses Quit
    // there.
    game.setKey(VkEscape, true);
    game.tick();
    game.setKey(VkEscape, false);
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.onTitle == 1; }, 200));
    // Escape is pressed again only when the title has faded in completely.
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.tick.fadeAlpha == 0; }, 200));
    game.setKey(VkEscape, true); // on the main menu: Quit
    game.tick();
    EXPECT_EQ(state().screen.menuChoice, 3);
    // Quitting happens at the end of a fade with menuChoice at 3, so requesting the fade by hand
    // spares the test the menu's slide.
    state().tick.fadeOutRequested = 1; // what the menu does once its buttons are out
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.session.quitRequested == 1; }, 200));
    EXPECT_EQ(state().delivery.onTitle, 1);
}

TEST(Keys, SlowMotionKeysRepeatClampAndDigitsWin)
{
    SilentAudio audio;
    HeadlessGame game(audio, 1);
    GameState& s = game.state();
    game.setKey(VkDown, true);
    int acted = 0;
    // With the first call as number 1, the key acts on calls 1, 252 and 503. The fourth would come
    // on call 754, beyond the 600 made here.
    for (int i = 0; i < 600; ++i) {
        const int16_t before = s.tick.physicsPeriod;
        handleKeys(s, game.assets(), audio);
        acted += s.tick.physicsPeriod != before ? 1 : 0;
    }
    EXPECT_EQ(acted, 3) << "on the press, then every 251 ticks";
    game.setKey(VkDown, false);
    // The release must be seen by a call of its own; otherwise the next Down would count as the
    // same long press and might not act at all.
    handleKeys(s, game.assets(), audio);
    // 100 is the upper end of the period and 1 the lower: Down at 100 and Up at 1 change nothing.
    s.tick.physicsPeriod = 100;
    game.setKey(VkDown, true);
    handleKeys(s, game.assets(), audio);
    EXPECT_EQ(s.tick.physicsPeriod, 100);
    game.setKey(VkDown, false);
    s.tick.physicsPeriod = 1;
    game.setKey(VkUp, true);
    handleKeys(s, game.assets(), audio);
    EXPECT_EQ(s.tick.physicsPeriod, 1);
    game.setKey(VkUp, false);
    // Two digits held at once still give one definite period, 50, and it is set outright instead
    // of stepped from the 1 before.
    game.setKey('1', true);
    game.setKey('0', true);
    handleKeys(s, game.assets(), audio);
    EXPECT_EQ(s.tick.physicsPeriod, 50);
}

TEST(Keys, ToggleKeysActOncePerPressAndCOnlyInAGame)
{
    SilentAudio audio;
    HeadlessGame game(audio, 1);
    GameState& s = game.state();
    game.setKey(VkA, true);
    // Five calls with the key held move the mode only once, from 1 to 2.
    for (int i = 0; i < 5; ++i) handleKeys(s, game.assets(), audio);
    EXPECT_EQ(s.controls.shadowMode, 2);
    // Two more presses go from 2 to 3 and then to 0. The call after each release is what makes the
    // next one a new press.
    for (int press = 0; press < 2; ++press) {
        game.setKey(VkA, false);
        handleKeys(s, game.assets(), audio);
        game.setKey(VkA, true);
        handleKeys(s, game.assets(), audio);
    }
    EXPECT_EQ(s.controls.shadowMode, 0) << "3 wraps to 0";
    game.setKey('C', true);
    handleKeys(s, game.assets(), audio);
    EXPECT_EQ(s.throwing.showCollisionSpheres, 0) << "title screen";
    s.delivery.onTitle = 0;
    // C has been held since the title screen, so it must be released and pressed again before it
    // can act in the game.
    game.setKey('C', false);
    handleKeys(s, game.assets(), audio);
    game.setKey('C', true);
    handleKeys(s, game.assets(), audio);
    EXPECT_EQ(s.throwing.showCollisionSpheres, 1);
}

TEST(Mouse, CursorFollowsAndClampsAndThePositionNudgeMovesTheBallWithTheMouse)
{
    SilentAudio audio;
    HeadlessGame game(audio, 1);
    GameState& s = game.state();
    readMouse(s);
    EXPECT_EQ(s.controls.cursorX, 10);
    EXPECT_EQ(s.controls.cursorY, -8);
    // Twenty units of motion move the cursor by 1, or 0.05 per unit. Mouse y grows downwards and
    // cursor y upwards, so -20 raises it from -8 to -7.
    addMouseMotion(s.input, 20, -20); // right and up
    readMouse(s);
    EXPECT_FLOAT_EQ(s.controls.cursorX, 11);
    EXPECT_FLOAT_EQ(s.controls.cursorY, -7);
    // Far beyond the edge in both directions, so the cursor stops at its limits of 13.25 and -9.5.
    addMouseMotion(s.input, 5000, 5000);
    readMouse(s);
    EXPECT_EQ(s.controls.cursorX, 13.25f);
    EXPECT_EQ(s.controls.cursorY, -9.5f);
    // The motion is used up by the read; if it stayed, the next call would apply it again.
    EXPECT_EQ(s.input.mouseDeltaX, 0);

    // Cleared because the reads above could nudge the ball as well. Ten units then give -0.15, or
    // -0.015 per unit.
    s.lane.ball.ballLateralVelocity = 0;
    addMouseMotion(s.input, 10, 0);
    readMouse(s);
    EXPECT_FLOAT_EQ(s.lane.ball.ballLateralVelocity, -0.15f) << "negative velocity moves the ball to +x";
    // While aiming, the same motion must neither add to the velocity nor reset it.
    s.throwing.throwPhase = 1;
    addMouseMotion(s.input, 10, 0);
    readMouse(s);
    EXPECT_FLOAT_EQ(s.lane.ball.ballLateralVelocity, -0.15f) << "no nudge while aiming";
}

TEST(Meters, AimReversesAtTheEdgesAndFollowsTheArc)
{
    GameState s;
    beginAiming(s);
    float lowest = 0, highest = 0;
    // Enough steps for the aim to reach both edges, with the height on the arc compared at each
    // step.
    for (int i = 0; i < 600; ++i) {
        advanceMeter(s);
        lowest = std::min(lowest, s.throwing.aimX);
        highest = std::max(highest, s.throwing.aimX);
        EXPECT_FLOAT_EQ(s.throwing.aimZ, aimZFor(s.throwing.aimX));
    }
    // Compared exactly, so the meter must stop on the edge itself and not overshoot it by part of
    // a step.
    EXPECT_EQ(lowest, -21);
    EXPECT_EQ(highest, 21);
    EXPECT_FLOAT_EQ(aimZFor(0), 565);
    // The target lies 24.15 farther away at the edge of the swing than in the middle.
    EXPECT_FLOAT_EQ(aimZFor(21), 589.15f);
    // After 46 steps the spin is at its low end of -45 and spinFalling is already 0, so it rises
    // from there.
    s.throwing.throwPhase = 3;
    for (int i = 0; i < 46; ++i) advanceMeter(s);
    EXPECT_EQ(s.throwing.spin, -45);
    EXPECT_EQ(s.throwing.spinFalling, 0);
}

TEST(AimAngle, RefreshedOnlyWhilePowerOrSpinRuns)
{
    GameState s;
    s.lane.ball.ballX = 10;
    s.throwing.aimX = 0;
    s.throwing.aimZ = 565;
    // In phase 1 the aim is still moving, and the angle must stay at its initial 0 although the
    // ball is off centre.
    s.throwing.throwPhase = 1;
    refreshAimAngle(s);
    EXPECT_EQ(s.throwing.aimAngle, 0);
    s.throwing.throwPhase = 2;
    refreshAimAngle(s);
    // About 3.252 degrees. The rounded 57.3 matters: with the exact 57.2958 the result would
    // differ by about 0.00024, more than the tolerance of 0.0001.
    EXPECT_NEAR(s.throwing.aimAngle, std::atan(10.0 / 176.0) * 57.3, 1e-4);
}

TEST(BowlerModels, AModelWithoutAnAnimationGetsAStandInTiming)
{
    Assets assets;
    EXPECT_FALSE(hasUsableAnimation(assets.bowlerModel));
    // A length alone is not enough: without frames the model still counts as having no animation
    // and must be given one.
    assets.bowlerLetdownModel.totalTime = 500; // a length but no frames
    ensureBowlerAnimations(assets);
    EXPECT_TRUE(hasUsableAnimation(assets.bowlerModel));
    EXPECT_TRUE(hasUsableAnimation(assets.bowlerLetdownModel));
    EXPECT_EQ(assets.bowlerGettingBallModel.totalFrames, 60);
}
} // namespace

namespace {
TEST(ScreenChange, AGameStartDressesTheBallModelsInTheChosenDesign)
{
    SilentAudio audio;
    HeadlessGame game(audio, 1);
    Assets& assets = game.assets();
    assets.ballCount = 2;
    assets.ballTextureNames[0] = "ball0000.bmp";
    assets.ballTextureNames[1] = "ball0001.bmp";
    // The models have different types, and the casts to their common base give the list a single
    // element type to loop over.
    for (Model* model : {static_cast<Model*>(&assets.ballModel), static_cast<Model*>(&assets.bowlerWithBallModel),
                         static_cast<Model*>(&assets.bowlerGettingBallModel)}) {
        model->materials.resize(1);
        // Written in capitals while the list of designs is in small letters, so the swap must find
        // the old texture without regard to case.
        model->materials[0].textureFilename = "BALL0000.BMP";
    }
    // An index into the two names above, so 1 selects "ball0001.bmp".
    game.state().options.ballChoice = 1;
    ASSERT_TRUE(game.startGame()) << game.failure();
    EXPECT_EQ(assets.ballModel.materials[0].textureFilename, "ball0001.bmp");
    EXPECT_EQ(assets.bowlerGettingBallModel.materials[0].textureFilename, "ball0001.bmp");
    EXPECT_EQ(game.state().screen.ballTextureShown, 1);
    // The swap is finished by the time startGame returns, and none is left for a later tick.
    EXPECT_EQ(game.state().screen.ballTextureSwapPending, 0);
}
} // namespace
