/*
 * Copies the live game state into a FrameView before a frame is drawn, and writes what the drawing
 * found back afterwards. Both directions touch live state, so the caller must hold the state lock
 * around each call. RendererState links one frame to the next: a title frame's hovered button is
 * stored there and copied into the following view, so it is one frame old when read.
 */
#include "render/frame_view.h"

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/game_state.h"
#include "shell/random.h"

// The title menus' positions and growth are not in the game state yet: the main
// buttons stand at rest on their arc and the pages at their places.
void fillMenuStandIns(FrameView& view)
{
    view.menuArc = {5.425f, 6.725f, 7.9f, 9.0f};
    // The tests run in order, so if two flags were 1 the options page would win over the ball
    // page, and that over the high scores. Buttons of the pages not chosen keep the view's zero
    // defaults.
    if (view.optionsOpen == 1) {
        view.menuArc = {11.425f, 14.025f, 16.375f, 18.575f};
        view.backButton = {10, -6.75f, 0};
        view.houseSizeButton = {10, -2.75f, 0};
        view.musicVolumeButton = {10, 1.25f, 0};
    } else if (view.ballPageOpen == 1) {
        view.menuArc = {11.425f, 14.025f, 16.375f, 18.575f};
        view.playButton = {1, -6, 0};
        view.backButton = {6, -6, 0};
        view.leftArrowButton = {-3, 0.5f, 0};
        view.rightArrowButton = {10, 0.5f, 0};
        view.ballPreview = {5, -1, 0};
        view.selectBallLabel = {1, 4.5f, 0};
    } else if (view.highScoresOpen == 1) {
        view.menuArc = {11.425f, 14.025f, 16.375f, 18.575f};
        view.backButton = {10, -6.75f, 0};
        view.highScoresTitle = {3, 5, 0};
        // Rows step down by 2 from 3.5: r = 0 gives 3.5 and r = 4 gives -4.5.
        for (int r = 0; r < 5; ++r) view.highScoreRowY[r] = 3.5f - 2.0f * static_cast<float>(r);
    }
}

FrameView takeFrameView(const GameState& state, const RendererState& own)
{
    // Starts from the defaults each frame, so a field not assigned below, such as menuGrow, holds
    // its default and not last frame's value.
    FrameView view;

    view.onTitle = state.delivery.onTitle;
    view.fadeAlpha = state.tick.fadeAlpha;
    view.titleWobblePhase = state.tick.titleWobblePhase;
    view.titleScroll = state.tick.titleScroll;
    view.titlePinAngle = state.tick.titlePinAngle;
    view.hintState = state.tick.hintState;
    view.hintClickPhase = state.tick.hintClickPhase;
    view.hintSwayPhase = state.tick.hintSwayPhase;

    const ScreenState& screen = state.screen;
    view.optionsOpen = screen.optionsOpen;
    view.highScoresOpen = screen.highScoresOpen;
    view.ballPageOpen = screen.ballPageOpen;
    view.newHighScoreIndex = screen.newHighScoreIndex;
    // Has to follow the page flags above, because it reads them from the view; with the flags
    // still 0 it would lay out the main menu.
    fillMenuStandIns(view);
    view.cursorX = state.controls.cursorX;
    view.cursorY = state.controls.cursorY;

    view.houseSize = state.options.houseSize;
    view.musicVolume = state.options.musicVolume;
    view.ballChoice = state.options.ballChoice;
    view.hoveredButton = own.hoveredButton;
    // The view has room for five entries, so kHighScoreEntries must not exceed that.
    for (int i = 0; i < kHighScoreEntries; ++i) {
        view.highScores[i].totals = state.highScores.highScoreTotals[i];
        view.highScores[i].marks = state.highScores.highScoreMarks[i];
        view.highScores[i].splits = state.highScores.highScoreSplits[i];
    }

    view.cameraX = state.camera.cameraX;
    view.cameraY = state.camera.cameraY;
    view.cameraZ = state.camera.cameraZ;
    view.cameraPitch = state.cameraMotion.cameraPitch;
    view.scoreboardSlide = state.cameraMotion.scoreboardSlide;
    view.scoreSheet.totals = state.score.frameTotals;
    view.scoreSheet.marks = state.score.marks;
    view.scoreSheet.splits = state.score.splitFlags;
    view.ballCleared = state.score.ballCleared;
    view.shadowMode = state.controls.shadowMode;
    view.shiftHeld = state.controls.shiftHeld;

    const PinsetterState& setter = state.pinsetter;
    view.setterHeight = setter.setterHeight;
    view.sweeperHeight = setter.sweeperHeight;
    view.sweeperZ = setter.sweeperZ;
    view.ballReturnStage = state.delivery.ballReturnStage;
    view.ballReturnLift = setter.ballReturnLift;
    view.ballReturnRoll = setter.ballReturnRoll;
    view.ballReturnSpin = setter.ballReturnSpin;
    view.returnWheelAngle = setter.returnWheelAngle;

    const ThrowState& throwing = state.throwing;
    view.throwPhase = throwing.throwPhase;
    view.aimX = throwing.aimX;
    view.aimZ = throwing.aimZ;
    view.power = throwing.power;
    view.spin = throwing.spin;
    view.showCollisionSpheres = throwing.showCollisionSpheres;
    view.ballInHand = throwing.ballInHand;
    view.bowlerX = throwing.bowlerX;
    view.bowlerZ = throwing.bowlerZ;

    view.fetchingBall = state.delivery.fetchingBall;
    view.reactionState = state.delivery.reactionState;
    view.gameComplete = state.delivery.gameComplete;

    view.ball = state.lane.ball;
    view.pins = state.lane.pins;
    view.gutterPath = state.lane.gutterPath;
    return view;
}

namespace {
// Needs six consecutive sound ids from each base, as the pick is added to it: a pick of 2 plays
// SoundExcitement0 + 2. The pick takes the state's generator, hence the non-const state. An
// Endgame line uses the id already in the results; None would land there too, but the caller rules
// it out first.
int voiceLineSound(GameState& state, const FrameResults& results)
{
    switch (results.voiceLine) {
    case VoiceLine::Excitement: return SoundExcitement0 + randomChoice(state.random, 6);
    case VoiceLine::Letdown: return SoundLetDown0 + randomChoice(state.random, 6);
    default: return results.endgameSound;
    }
}
} // namespace

void applyFrameResults(GameState& state, RendererState& own, const FrameResults& results, Audio& audio)
{
    // A frame off the title computed no hover values, so the stored ones are left alone and not
    // overwritten with defaults.
    if (results.onTitle) {
        own.hoveredButton = results.hoveredButton;
        own.pageGrowTargets = results.pageGrowTargets;
        own.menuGrowTargets = results.menuGrowTargets;
        if (results.buttonOverSound) audio.playSound(SoundButtonOver, 50, 0);
    }
    if (results.aimAngleWritten) {
        own.aimAngle = results.aimAngle;
        state.throwing.aimAngle = results.aimAngle;
    }
    // The tick may have ended the reaction since the frame was copied.
    if (results.voiceLine != VoiceLine::None && state.delivery.reactionState == 1) {
        audio.playSound(voiceLineSound(state, results), -1, 0);
        // Moving on from 1 makes the line play once: a later frame that asks again fails the test
        // above until the state is set back to 1.
        state.delivery.reactionState = 2;
    }
}
