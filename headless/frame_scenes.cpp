#include "headless/frame_scenes.h"

#include "game/game_state.h"
#include "game/menus.h"
#include "game/throw.h"
#include "headless/headless_game.h"
#include "physics/quaternion.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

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
    auto reacting = [](const GameState& s) {
        return s.delivery.reactionState != ReactionNone && s.camera.cameraZ < -741;
    };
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
    state->session.tickStep = 4;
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
    aiming.throwPhase = ThrowAiming;
    aiming.aimX = -8;
    aiming.aimZ = aimZFor(-8);
    aiming.hintState = HintAim;
    screens.push_back({"aiming", aiming});
    FrameView power = aiming;
    power.throwPhase = ThrowPower;
    power.power = 0.65f;
    power.hintState = HintPower;
    screens.push_back({"power", power});
    FrameView spin = power;
    spin.throwPhase = ThrowSpin;
    spin.spin = 60;
    spin.hintState = HintSpin;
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

namespace {
// The hints over the lane, their pointer part-way through its click and sway.
void showHint(FrameView& view, int16_t hint)
{
    view.hintState = hint;
    view.hintClickPhase = 1.2f;
    view.hintSwayPhase = hint == HintPositionBall ? 1.0f : 7.0f;
}

// The ball at rest at the return's end stop, off the lane and out of the hand.
void takeBallToTheReturn(FrameView& view)
{
    view.ballInHand = 0;
    view.ball.ballPresent = 0;
    view.ballReturnStage = BallReturnWaiting;
    view.ballReturnRoll = 68;
}

ViewerScene single(FrameView view) { return {{{std::move(view)}}, 1, false}; }

// The aiming views, the target across the lane from the ball so the dots and the
// arrow slant.
FrameView aimingAt(FrameView view, int16_t throwPhase)
{
    view.ball.ballX = 8;
    view.bowlerX = -2;
    view.throwPhase = throwPhase;
    view.aimX = -4;
    view.aimZ = aimZFor(view.aimX);
    view.aimAngle = aimAngleFor(view.ball.ballX, view.aimX, view.aimZ);
    view.power = 0.7f;
    view.spin = throwPhase == ThrowSpin ? 60 : 0;
    view.hintState = HintNone;
    return view;
}

// The camera at the pin deck, where it follows the ball to.
FrameView atTheDeck(FrameView view)
{
    view.cameraX = 0;
    view.cameraY = 0;
    view.cameraZ = -20;
    view.hintState = HintNone;
    return view;
}
} // namespace

struct FrameScenes::ViewerEntry {
    std::string name;
    std::function<ViewerScene(FrameScenes&)> build;
};

const std::vector<FrameScenes::ViewerEntry>& FrameScenes::viewerScenes()
{
    using S = FrameScenes;
    auto title = [](TitlePage page) {
        return [page](S&) { return single(settledTitle(page, finishedSheet())); };
    };
    auto hud = [](int16_t hint, void (*adjust)(FrameView&)) {
        return [hint, adjust](S& s) {
            FrameView view = s.betweenDeliveries();
            showHint(view, hint);
            adjust(view);
            return single(view);
        };
    };
    static const std::vector<ViewerEntry> entries{
        {"menu", title(TitlePage::Main)},
        {"ball-page", title(TitlePage::Ball)},
        {"options", title(TitlePage::Options)},
        {"high-scores", title(TitlePage::HighScores)},
        {"hud", hud(HintFetchBall, [](FrameView&) {})},
        {"hint1", hud(HintFetchBall, [](FrameView&) {})},
        {"hint2", hud(HintPositionBall, [](FrameView&) {})},
        {"hint2-click", hud(HintPositionBall, [](FrameView& v) { v.hintSwayPhase = 7, v.hintClickPhase = 0.1f; })},
        {"hint3", hud(HintAim, [](FrameView& v) { v.throwPhase = ThrowAiming; })},
        {"hint4", hud(HintPower, [](FrameView& v) { v.throwPhase = ThrowPower, v.power = 0.6f; })},
        {"hint5", hud(HintSpin, [](FrameView& v) { v.throwPhase = ThrowSpin, v.power = 0.8f, v.spin = 40; })},
        {"game-over", hud(HintNone, [](FrameView& v) { v.gameComplete = 1; })},
        {"sheets",
         [](S& s) {
             ViewerScene scene = single(s.betweenDeliveries());
             scene.tiles[0].view.hintState = HintNone;
             scene.goldSheetBelow = true;
             return scene;
         }},
        {"bowler", [](S& s) { return single(s.bowlerView(1)); }},
        {"aim", [](S& s) { return single(aimingAt(s.bowlerView(1), ThrowAiming)); }},
        {"power", [](S& s) { return single(aimingAt(s.bowlerView(1), ThrowSpin)); }},
        {"deck",
         [](S& s) {
             FrameView view = atTheDeck(s.bowlerView(1));
             view.ballInHand = 0;
             view.ball.ballPresent = 1;
             view.ball.ballX = 3;
             view.ball.ballZ = 34;
             view.ball.ballLift = 0; // rolling, long past the drop
             return single(view);
         }},
        {"sweep",
         [](S& s) {
             FrameView view = atTheDeck(s.bowlerView(1));
             view.sweeperHeight = 0;
             view.sweeperZ = 8;
             view.setterHeight = 4;
             return single(view);
         }},
        {"house", [](S& s) { return single(s.bowlerView(4)); }},
        {"bowler-fetch", [](S& s) { return s.fetchTiles(); }},
        {"bowler-approach", [](S& s) { return s.approachTiles(); }},
    };
    return entries;
}

std::vector<std::string> FrameScenes::viewerSceneNames()
{
    std::vector<std::string> names;
    for (const ViewerEntry& entry : viewerScenes()) names.push_back(entry.name);
    return names;
}

std::optional<ViewerScene> FrameScenes::viewerScene(const std::string& name)
{
    for (const ViewerEntry& entry : viewerScenes())
        if (entry.name == name) return entry.build(*this);
    return std::nullopt;
}

void FrameScenes::poseBowler(const SceneTile& tile)
{
    if (tile.bowlerFrame < 0) return;
    Model* bowler = bowlerModelFor(bowlerModelShown(bowlerSceneOf(tile.view)), assets());
    if (bowler != nullptr) poseAt(*bowler, tile.bowlerFrame);
}

// Between deliveries: the sheet slid in, the ball back on the return.
FrameView FrameScenes::betweenDeliveries()
{
    lane_.prepare(ThrowInputs{});
    FrameView view = viewOfLane();
    view.scoreboardSlide = 0;
    view.scoreSheet = finishedSheet();
    takeBallToTheReturn(view);
    return view;
}

// Six moments of the fetch from the game's camera: the ball on the return until the
// bowler picks it up at frame 10.
ViewerScene FrameScenes::fetchTiles()
{
    lane_.prepare(ThrowInputs{});
    ViewerScene scene;
    scene.columns = 3;
    for (int frame : {0, 5, 9, 10, 20, 30}) {
        FrameView view = viewOfLane();
        view.fetchingBall = 1;
        takeBallToTheReturn(view);
        if (frame >= 10) view.ballReturnStage = BallReturnTaken; // picked up: the model holds it
        view.bowlerX = 18;
        view.cameraX = view.bowlerX + 10;
        view.hintState = HintNone;
        scene.tiles.push_back({view, frame});
    }
    return scene;
}

// Six moments of a real run-up and release, the camera 15 behind the bowler as the
// game's camera follows him.
ViewerScene FrameScenes::approachTiles()
{
    lane_.prepare(ThrowInputs{});
    lane_.throwBall(ThrowInputs{});
    ViewerScene scene;
    scene.columns = 3;
    for (int frame : {0, 12, 26, 36, 44, 56}) {
        int steps = 0;
        do {
            lane_.step();
        } while (assets().bowlerModel.currentFrame() < frame && ++steps < 20000);
        FrameView view = viewOfLane();
        view.cameraZ = -(view.bowlerZ + 15);
        view.cameraX = view.bowlerX + 10;
        view.hintState = HintNone;
        scene.tiles.push_back({view, frame});
    }
    return scene;
}
