/*
 * Builds the views that the drawing code is given for fixed situations, without a player or a
 * running game. Lane scenes put the shared headless lane into a known state, step its physics
 * where the ball has to move, and take a view of it; the details of a screen are then set on that
 * view. Title scenes use a GameState of their own and run the menu updates until the page has
 * settled. Because the lane is shared, each lane scene prepares it again before use, and a view
 * has to be taken before the next scene begins.
 */
#include "render_scenes.h"

#include "game/game_state.h"
#include "game/menus.h"
#include "game/throw.h"
#include "physics/quaternion.h"

#include <cmath>
#include <memory>

// Loads the models but no textures, and prepares the lane so that it has a valid state from the
// start. The ball choice is needed for the call and then dropped.
RenderScenes::RenderScenes(const std::string& gameFolder) : lane_(audio_), folder_(gameFolder)
{
    int16_t ballChoice = 0;
    loadAssetModels(lane_.assets(), ballChoice, reportToStandardError, gameFolder);
    lane_.prepare(ThrowInputs{});
}

// Kept apart from the constructor because creating textures needs a current OpenGL context, while
// loading the models does not.
void RenderScenes::loadTextures() { loadAllTextures(lane_.assets(), folder_); }

// Sets the fade to zero, so the picture does not depend on what the lane's state holds for it.
FrameView RenderScenes::viewOfLane()
{
    FrameView view = takeFrameView(lane_.state());
    view.fadeAlpha = 0;
    return view;
}

// Preparing the lane first gives the same view whichever scene used it before.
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
    // Thrown from 5 left of the centre at the head pin's pocket, without hook.
    ThrowInputs inputs;
    inputs.ballX = 5;
    inputs.aimX = 3.9f;
    inputs.spin = 0;
    lane_.prepare(inputs);
    lane_.throwBall(inputs);
    // ballZ falls as the ball nears the pins. The limit of 20000 steps, 80 seconds of game time at
    // 4 ms each, ends the loop even if the ball never gets that far.
    for (int i = 0; i < 20000 && lane_.state().lane.ball.ballZ > -6; ++i) lane_.step();
    // Another 40 steps, 0.16 seconds of game time, let the pins begin to scatter.
    for (int i = 0; i < 40; ++i) lane_.step();
    FrameView view = viewOfLane();
    view.houseSize = houseSize;
    // The camera as it has followed the ball to the deck.
    view.cameraZ = -20;
    view.cameraY = 0;
    view.cameraX = 0;
    return view;
}

namespace {
// The title screen as the menus leave it once the chosen page has slid in, with the
// cursor on one of its buttons and that button grown.
enum class TitlePage { Main, Options, Ball, HighScores };

// Opens the page, places the cursor and then runs the menu updates, so the slide and the button's
// growth come from the menus' own code. The cursor has to be in place before the ticks, because
// the hover update works from it.
FrameView settledTitle(TitlePage page, const ScoreSheetView& sheet)
{
    auto state = std::make_unique<GameState>();
    SilentAudio audio;
    state->shell.tickStep = 4;
    ScreenState& screen = state->screen;
    resetMainMenu(*state);
    float cursorX = 0, cursorY = 0;
    switch (page) {
    case TitlePage::Main: {
        // Taken from the button's shown position, so the cursor follows if the menu arc is laid
        // out differently.
        const ButtonPosition play = mainButtonPosition(kMenuArcShown[MainPlay]);
        cursorX = play.x + 1.5f;
        cursorY = play.y - 1.5f;
        break;
    }
    case TitlePage::Options:
        openOptionsPage(*state);
        screen.optionsOpen = 1;
        cursorX = 11.5f;
        cursorY = 0;
        break;
    case TitlePage::Ball:
        openBallPage(*state);
        screen.ballPageOpen = 1;
        cursorX = 11;
        cursorY = -1;
        break;
    case TitlePage::HighScores:
        openHighScoresPage(*state);
        screen.highScoresOpen = 1;
        screen.newHighScoreIndex = 1;
        // Every row gets the same sheet, which fills the table without a score file.
        for (int r = 0; r < kHighScoreEntries; ++r) {
            state->highScores.highScoreMarks[r] = sheet.marks;
            state->highScores.highScoreSplits[r] = sheet.splits;
            state->highScores.highScoreTotals[r] = sheet.totals;
        }
        cursorX = 11;
        cursorY = -7.5f;
        break;
    }
    if (page != TitlePage::Main) screen.mainMenuSlide = -1;
    state->controls.cursorX = cursorX;
    state->controls.cursorY = cursorY;
    // 1500 ticks of 4 ms make 6 seconds of menu time for the slide and the hover to come to rest.
    for (int tick = 0; tick < 1500; ++tick) {
        updateHover(*state, audio);
        updateTitleMenus(*state);
    }
    // Set after the ticks so that the updates above cannot change them, which keeps the title's
    // pin and scroll the same in every picture.
    state->tick.titlePinAngle = 40;
    state->tick.titleScroll = 5;
    FrameView view = takeFrameView(*state);
    view.fadeAlpha = 0;
    return view;
}

// A finished game: strikes, spares, a split and an open frame, total 171.
ScoreSheetView finishedSheet()
{
    ScoreSheetView sheet;
    // Two marks for each of the first nine frames and three for the tenth make 21. The totals are
    // written by hand and have to be changed along with the marks: the opening strike followed by
    // a spare gives 20, and that spare followed by a 9 brings 39.
    sheet.marks = {10, -1, 7, 11, 9, 12, 10, -1, 8, 11, 6, 3, 10, -1, 9, 11, 7, 12, 10, 10, 8};
    sheet.splits.fill(-1);
    sheet.splits[4] = 1;
    sheet.totals = {20, 39, 48, 68, 84, 93, 113, 130, 137, 165};
    return sheet;
}
} // namespace

// The order matters in places: the power view starts as a copy of the aiming view and the spin
// view as a copy of the power view, so a change to an earlier one carries into the later ones.
std::vector<NamedView> RenderScenes::everyScreen()
{
    std::vector<NamedView> screens;
    screens.push_back({"title", settledTitle(TitlePage::Main, finishedSheet())});
    screens.push_back({"options", settledTitle(TitlePage::Options, finishedSheet())});
    screens.push_back({"ball-page", settledTitle(TitlePage::Ball, finishedSheet())});
    screens.push_back({"high-scores", settledTitle(TitlePage::HighScores, finishedSheet())});

    // Waiting for the fetch: the ball on the return, the camera on it.
    FrameView bowler = bowlerView(1);
    // Undoes what bowlerView set, since here the ball is still to be fetched.
    bowler.ballInHand = 0;
    bowler.fetchingBall = 1;
    bowler.ballReturnStage = 1;
    bowler.ball.ballX = 28;
    bowler.cameraX = 28;
    bowler.cameraZ = -944;
    bowler.hintState = 2;
    bowler.hintSwayPhase = 1;
    bowler.scoreSheet.marks[0] = 10;
    bowler.scoreSheet.totals[0] = 30;
    screens.push_back({"bowler-view", bowler});

    FrameView aiming = bowlerView(1);
    aiming.throwPhase = 1;
    aiming.aimX = -8;
    // Derived from the same aim as aimX, so the two have to be changed together.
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
        // Stops the ball well short of the pins, at the first step where ballZ is 600 or less,
        // with the same limit on steps as in ballAmongPins.
        for (int i = 0; i < 20000 && lane_.state().lane.ball.ballZ > 600; ++i) lane_.step();
        FrameView arrows = viewOfLane();
        arrows.cameraZ = -700;
        arrows.cameraX = 10;
        screens.push_back({"ball-at-arrows", arrows});
    }
    screens.push_back({"pins-scattering", ballAmongPins(1)});

    // bowlerView prepares the lane again, so the pins scattered for the previous screen do not
    // show up here.
    FrameView setter = bowlerView(1);
    setter.cameraZ = -20;
    setter.cameraY = 0;
    setter.cameraX = 0;
    setter.setterHeight = 4;
    // Raises the pins by the same 4 as setterHeight, so they stay level with the setter.
    for (Pin& pin : setter.pins) pin.y += 4;
    screens.push_back({"pinsetter-lowering", setter});

    // The ball rolls back along the return while the bowler reacts.
    FrameView reaction = bowlerView(1);
    reaction.ballInHand = 0;
    reaction.ball.ballPresent = 0;
    reaction.ballReturnStage = 2;
    reaction.ballReturnRoll = 30;
    reaction.reactionState = 2;
    reaction.ballCleared = 1;
    reaction.scoreSheet.marks[0] = 10;
    reaction.scoreSheet.totals[0] = 10;
    screens.push_back({"reaction", reaction});

    FrameView over = bowlerView(1);
    over.ballInHand = 0;
    over.ball.ballPresent = 0;
    over.ballReturnStage = 3;
    over.ballReturnRoll = 68;
    over.gameComplete = 1;
    over.scoreSheet = finishedSheet();
    screens.push_back({"game-over", over});
    return screens;
}
