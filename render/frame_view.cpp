#include "render/frame_view.h"

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/game_state.h"
#include "shell/random.h"

namespace {
ScoreSheetView emptySheet()
{
    ScoreSheetView sheet;
    sheet.totals.fill(-1);
    sheet.marks.fill(-1);
    sheet.splits.fill(-1);
    return sheet;
}

// Values whose records are still being written keep the values a new game starts
// with (the camera's pitch, the raised pinsetter and sweeper, the blob-and-projection
// shadows, an empty score sheet shown in full). The ball return is shown with the
// ball waiting at its end while it is on the return.
void fillStandIns(FrameView& view, const GameState& state)
{
    view.cameraPitch = 15;
    view.scoreboardSlide = 0;
    view.scoreSheet = emptySheet();
    view.shadowMode = 1;
    view.setterHeight = 30;
    view.sweeperHeight = 30;
    view.sweeperZ = 20;
    view.ballReturnStage = state.delivery.ballReturnStage != 0 ? 3 : 0;
    view.ballReturnRoll = 68;
}
} // namespace

FrameView takeFrameView(const GameState& state, const RendererState& own)
{
    FrameView view;
    fillStandIns(view, state);

    view.onTitle = state.delivery.onTitle;
    view.fadeAlpha = state.tick.fadeAlpha;
    view.titleWobblePhase = state.tick.titleWobblePhase;
    view.titleScroll = state.tick.titleScroll;
    view.titlePinAngle = state.tick.titlePinAngle;
    view.hintState = state.tick.hintState;
    view.hintClickPhase = state.tick.hintClickPhase;
    view.hintSwayPhase = state.tick.hintSwayPhase;

    view.houseSize = state.options.houseSize;
    view.musicVolume = state.options.musicVolume;
    view.ballChoice = state.options.ballChoice;
    view.hoveredButton = own.hoveredButton;
    for (int i = 0; i < kHighScoreEntries; ++i) {
        view.highScores[i].totals = state.highScores.highScoreTotals[i];
        view.highScores[i].marks = state.highScores.highScoreMarks[i];
        view.highScores[i].splits = state.highScores.highScoreSplits[i];
    }

    view.cameraX = state.camera.cameraX;
    view.cameraY = state.camera.cameraY;
    view.cameraZ = state.camera.cameraZ;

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
        state.delivery.reactionState = 2;
    }
}
