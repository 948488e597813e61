#include "render_scenes.h"

#include "game/throw.h"
#include "physics/quaternion.h"

#include <cmath>

RenderScenes::RenderScenes(const std::string& gameFolder) : lane_(audio_), folder_(gameFolder)
{
    int16_t ballChoice = 0;
    loadAssetModels(lane_.assets(), ballChoice, reportToStandardError, gameFolder);
    lane_.prepare(ThrowInputs{});
}

void RenderScenes::loadTextures() { loadAllTextures(lane_.assets(), folder_); }

FrameView RenderScenes::viewOfLane()
{
    FrameView view = takeFrameView(lane_.state(), own_);
    view.fadeAlpha = 0;
    return view;
}

FrameView RenderScenes::bowlerView(int16_t houseSize)
{
    lane_.prepare(ThrowInputs{});
    FrameView view = viewOfLane();
    view.houseSize = houseSize;
    view.ballInHand = 1;
    return view;
}

FrameView RenderScenes::ballAmongPins(int16_t houseSize)
{
    ThrowInputs inputs;
    inputs.ballX = 12;
    inputs.aimX = 2;
    inputs.spin = 20;
    lane_.prepare(inputs);
    lane_.throwBall(inputs);
    for (int i = 0; i < 20000 && lane_.state().lane.ball.ballZ > -10; ++i) lane_.step();
    for (int i = 0; i < 25; ++i) lane_.step();
    FrameView view = viewOfLane();
    view.houseSize = houseSize;
    // The camera as it follows the ball down the lane.
    view.cameraZ = -160;
    view.cameraY = -12;
    view.cameraX = 0;
    return view;
}

namespace {
void layOptionsPage(FrameView& view)
{
    view.optionsOpen = 1;
    view.menuArc = {11.425f, 14.025f, 16.375f, 18.575f};
    view.backButton = {10, -6.75f, 0};
    view.houseSizeButton = {10, -2.75f, 0};
    view.musicVolumeButton = {10, 1.25f, 0.6f};
    view.cursorX = 11.5f;
    view.cursorY = 0;
}

void layBallPage(FrameView& view)
{
    view.ballPageOpen = 1;
    view.menuArc = {11.425f, 14.025f, 16.375f, 18.575f};
    view.playButton = {1, -6, 0};
    view.backButton = {6, -6, 0};
    view.leftArrowButton = {-3, 0.5f, 0};
    view.rightArrowButton = {10, 0.5f, 1};
    view.ballPreview = {5, -1, 0};
    view.selectBallLabel = {1, 4.5f, 0};
    view.ball.ballOrientation = fromEuler(20, 0, 30);
    view.cursorX = 11;
    view.cursorY = -1;
}

void layHighScoresPage(FrameView& view)
{
    view.highScoresOpen = 1;
    view.menuArc = {11.425f, 14.025f, 16.375f, 18.575f};
    view.backButton = {10, -6.75f, 0};
    view.highScoresTitle = {3, 5, 0};
    for (int r = 0; r < 5; ++r) {
        view.highScoreRowX[r] = 0;
        view.highScoreRowY[r] = 3.5f - 2.0f * static_cast<float>(r);
    }
    view.newHighScoreIndex = 1;
    view.cursorX = 0;
    view.cursorY = -9;
}

// A finished game: strikes, spares, a split and an open frame, total 171.
ScoreSheetView finishedSheet()
{
    ScoreSheetView sheet;
    sheet.marks = {10, -1, 7, 11, 9, 12, 10, -1, 8, 11, 6, 3, 10, -1, 9, 11, 7, 12, 10, 10, 8};
    sheet.splits.fill(-1);
    sheet.splits[4] = 1;
    sheet.totals = {20, 39, 48, 68, 84, 93, 113, 130, 137, 165};
    return sheet;
}
} // namespace

std::vector<NamedView> RenderScenes::everyScreen()
{
    std::vector<NamedView> screens;
    FrameView title;
    title.titlePinAngle = 40;
    title.titleScroll = 5;
    title.cursorX = 14 - 26 * std::sin(0.05f * 3.1415927f * (10 - 5.425f)) + 1.5f;
    title.cursorY = 15 * std::sin(0.05f * 3.1415927f * 5.425f) - 8.5f - 1.5f;
    title.menuGrow[0] = 1;
    screens.push_back({"title", title});
    FrameView options = title;
    layOptionsPage(options);
    screens.push_back({"options", options});
    FrameView ballPage = title;
    layBallPage(ballPage);
    screens.push_back({"ball-page", ballPage});
    FrameView scores = title;
    layHighScoresPage(scores);
    for (int r = 0; r < 5; ++r) scores.highScores[r] = finishedSheet();
    screens.push_back({"high-scores", scores});

    FrameView bowler = bowlerView(1);
    bowler.ballInHand = 0;
    bowler.ballReturnStage = 3;
    bowler.hintState = 2;
    bowler.hintSwayPhase = 1;
    bowler.scoreSheet.marks[0] = 10;
    bowler.scoreSheet.totals[0] = 30;
    screens.push_back({"bowler-view", bowler});

    FrameView aiming = bowlerView(1);
    aiming.throwPhase = 1;
    aiming.aimX = -8;
    aiming.aimZ = aimZFor(-8);
    aiming.hintState = 3;
    screens.push_back({"aiming", aiming});
    FrameView power = aiming;
    power.throwPhase = 2;
    power.power = 0.65f;
    power.hintState = 4;
    screens.push_back({"power", power});
    FrameView spin = power;
    spin.throwPhase = 3;
    spin.spin = 60;
    spin.hintState = 5;
    screens.push_back({"spin", spin});

    {
        ThrowInputs inputs;
        lane_.prepare(inputs);
        lane_.throwBall(inputs);
        for (int i = 0; i < 20000 && lane_.state().lane.ball.ballZ > 600; ++i) lane_.step();
        FrameView arrows = viewOfLane();
        arrows.cameraZ = -700;
        arrows.cameraX = 10;
        screens.push_back({"ball-at-arrows", arrows});
    }
    screens.push_back({"pins-scattering", ballAmongPins(1)});

    FrameView setter = bowlerView(1);
    setter.cameraZ = -160;
    setter.cameraY = -12;
    setter.cameraX = 0;
    setter.setterHeight = 12;
    for (Pin& pin : setter.pins) pin.y = 7.5f + 12;
    screens.push_back({"pinsetter-lowering", setter});

    FrameView reaction = bowlerView(1);
    reaction.ballInHand = 0;
    reaction.reactionState = 2;
    reaction.ballCleared = 1;
    reaction.scoreSheet.marks[0] = 10;
    reaction.scoreSheet.totals[0] = 10;
    screens.push_back({"reaction", reaction});

    FrameView over = bowlerView(1);
    over.ballInHand = 0;
    over.gameComplete = 1;
    over.scoreSheet = finishedSheet();
    screens.push_back({"game-over", over});
    return screens;
}
