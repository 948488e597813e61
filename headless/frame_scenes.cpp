#include "headless/frame_scenes.h"

#include "game/game_state.h"
#include "headless/headless_game.h"
#include "game/menus.h"
#include "game/throw.h"
#include "physics/quaternion.h"

#include <cmath>
#include <functional>
#include <memory>

FrameScenes::FrameScenes(const std::string& gameFolder) : lane_(audio_), folder_(gameFolder)
{
    int16_t ballChoice = 0;
    loadAssetModels(lane_.assets(), ballChoice, reportToStandardError, gameFolder);
    lane_.prepare(ThrowInputs{});
}

FrameView FrameScenes::viewOfLane()
{
    FrameView view = takeFrameView(lane_.state());
    view.fadeAlpha = 0;
    return view;
}

FrameView FrameScenes::bowlerView(int16_t houseSize)
{
    lane_.prepare(ThrowInputs{});
    FrameView view = viewOfLane();
    view.houseSize = houseSize;
    view.ballInHand = 1;
    return view;
}

FrameView FrameScenes::ballAmongPins(int16_t houseSize)
{
    // Thrown from 5 left of the centre at the head pin's pocket, without hook.
    ThrowInputs inputs;
    inputs.ballX = 5;
    inputs.aimX = 3.9f;
    inputs.spin = 0;
    lane_.prepare(inputs);
    lane_.throwBall(inputs);
    for (int i = 0; i < 20000 && lane_.state().lane.ball.ballZ > -6; ++i) lane_.step();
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
// Moments of a whole game played headless through the real tick, drawn with the
// scenes' models: the lane waiting for the fetch, the first reaction, the game over.
struct PlayedMoments {
    FrameView ready, reaction, gameOver;
};

FrameView momentOf(const GameState& state)
{
    FrameView view = takeFrameView(state);
    view.fadeAlpha = 0;
    return view;
}

PlayedMoments playGame()
{
    SilentAudio audio;
    HeadlessGame game(audio, 7);
    PlayedMoments moments;
    game.startGame();
    game.runUntil([&](const GameState&) { return game.readyForDelivery(); }, 40000);
    for (int i = 0; i < 250; ++i) game.tick(); // the camera has eased onto the ball
    moments.ready = momentOf(game.state());

    // The first delivery by hand, clicked where the meters stand, until the bowler reacts.
    auto clickWhen = [&](const std::function<bool(const GameState&)>& due) {
        game.runUntil(due, 40000);
        game.click();
        game.tick();
    };
    clickWhen([](const GameState& s) { return s.delivery.fetchingBall == 1; });
    clickWhen([](const GameState& s) { return s.delivery.fetchingBall == 0 && s.throwing.ballInHand == 1; });
    clickWhen([](const GameState& s) { return s.throwing.aimRising == 1 && s.throwing.aimX >= 8; });
    clickWhen([](const GameState& s) { return s.throwing.power >= 0.95f; });
    clickWhen([](const GameState& s) { return s.throwing.spin <= -10; });
    // The bowler reacts where the run-up ended, the camera back behind him.
    auto reacting = [](const GameState& s) { return s.delivery.reactionState > 0 && s.camera.cameraZ < -741; };
    game.runUntil(reacting, 40000);
    for (int i = 0; i < 200; ++i) game.tick();
    moments.reaction = momentOf(game.state());

    AutoPlayer player(Strategy::Pocket, 7);
    while (game.state().delivery.gameComplete == 0) {
        if (!game.playDelivery(player.nextThrow(game.state()), {})) break;
    }
    game.runUntil(reacting, 40000);
    for (int i = 0; i < 200; ++i) game.tick();
    moments.gameOver = momentOf(game.state());
    return moments;
}

// The title screen as the menus leave it once the chosen page has slid in, with the
// cursor on one of its buttons and that button grown.
enum class TitlePage { Main, Options, Ball, HighScores };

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
    for (int tick = 0; tick < 1500; ++tick) {
        updateHover(*state, audio);
        updateTitleMenus(*state);
    }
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
    sheet.marks = {10, -1, 7, 11, 9, 12, 10, -1, 8, 11, 6, 3, 10, -1, 9, 11, 7, 12, 10, 10, 8};
    sheet.splits.fill(-1);
    sheet.splits[4] = 1;
    sheet.totals = {20, 39, 48, 68, 84, 93, 113, 130, 137, 165};
    return sheet;
}
} // namespace

void FrameScenes::poseAt(Model& model, int frame)
{
    if (model.animationFps <= 0) return;
    model.setTimer(std::make_unique<GameTimeTimer>(poseClock_));
    poseClock_.nowMs = 0;
    model.restartAnimation();
    poseClock_.nowMs = static_cast<int64_t>(1000.0f * static_cast<float>(frame) / model.animationFps);
    model.advanceAnimation();
    model.animating = false;
    model.heldFrame = static_cast<uint8_t>(frame);
}

std::vector<NamedView> FrameScenes::everyScreen()
{
    std::vector<NamedView> screens;
    screens.push_back({"title", settledTitle(TitlePage::Main, finishedSheet())});
    screens.push_back({"options", settledTitle(TitlePage::Options, finishedSheet())});
    screens.push_back({"ball-page", settledTitle(TitlePage::Ball, finishedSheet())});
    screens.push_back({"high-scores", settledTitle(TitlePage::HighScores, finishedSheet())});

    const PlayedMoments played = playGame();
    // The reactions posed at the frame their voice line starts.
    poseAt(assets().bowlerExcitementModel, 20);
    poseAt(assets().bowlerLetdownModel, 10);
    screens.push_back({"bowler-view", played.ready});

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
    setter.cameraZ = -20;
    setter.cameraY = 0;
    setter.cameraX = 0;
    setter.setterHeight = 4;
    for (Pin& pin : setter.pins) pin.y += 4;
    screens.push_back({"pinsetter-lowering", setter});

    screens.push_back({"reaction", played.reaction});
    screens.push_back({"game-over", played.gameOver});
    return screens;
}
