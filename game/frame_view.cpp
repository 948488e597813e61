/*
 * Copies the live game state into a FrameView and works out the few values a frame needs that no
 * record holds: the bowler's opacity, the ball's board, the leave names and the celebration's age.
 * A frame calls prepareFrame first, because it updates the hover or the aim angle that
 * takeFrameView then copies; applyFrameResults follows the drawing and passes its outcome back to
 * the game logic. The geometry and model-choice functions below work on plain values, so the
 * renderer and the game logic can ask the same rules.
 */
#include "game/frame_view.h"

#include "game/assets.h"
#include "game/celebration.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/leave.h"
#include "game/menus.h"
#include "game/players.h"
#include "game/practice.h"
#include "game/scoring.h"
#include "game/stats_page.h"

#include <algorithm>
#include <cmath>

namespace {
ButtonView buttonView(const MenuButton& button) { return {button.x, button.y, button.grow}; }

void takeTitleView(const GameState& state, FrameView& view)
{
    const TitleState& title = state.title;
    view.menuArc = title.menuArc;
    view.menuGrow = title.menuGrow;
    view.backButton = buttonView(title.backButton);
    view.playButton = buttonView(title.playButton);
    view.leftArrowButton = buttonView(title.leftArrowButton);
    view.rightArrowButton = buttonView(title.rightArrowButton);
    view.houseSizeButton = buttonView(title.houseSizeButton);
    view.musicVolumeButton = buttonView(title.musicVolumeButton);
    view.highScoresTitle = buttonView(title.highScoresTitle);
    view.selectBallLabel = buttonView(title.selectBallLabel);
    view.ballPreview = buttonView(title.ballPreview);
    view.highScoreRowX = title.highScoreRowX;
    view.highScoreRowY = title.highScoreRowY;
}
ScoreSheetView sheetView(const ScoreSheet& sheet) { return {sheet.frameTotals, sheet.marks, sheet.splitFlags}; }

void takePlayersView(const GameState& state, FrameView& view)
{
    const PlayersState& players = state.players;
    const ScreenState& screen = state.screen;
    view.playerCount = players.playerCount;
    view.currentPlayer = players.currentPlayer;
    view.selectedPlayer = screen.selectedPlayer;
    view.editingPlayer = screen.editingPlayer;
    // The design belongs to the player selected on the ball page, who need not be the one bowling.
    view.ballChoice = playerBallDesign(state, screen.selectedPlayer);
    // Zero once the label has reached its resting place; until then the panel is off by the same
    // distance as the label.
    view.playersPanelShift = state.title.selectBallLabel.x - state.title.selectBallLabel.shownX;
    std::array<int16_t, kMaxPlayers> totals{};
    for (int p = 0; p < kMaxPlayers; ++p) {
        view.playerNames[p] = players.players[p].name;
        // Names are copied for every slot, but sheets only for players in the game; the other
        // sheets and totals stay zero.
        if (p >= players.playerCount) continue;
        const ScoreSheet& sheet = playerSheet(state, p);
        view.playerSheets[p] = sheetView(sheet);
        totals[p] = sheet.frameTotals[9];
    }
    // Only the first playerCount totals are ranked, so an absent player's zero cannot take a
    // place. Entries of finishOrder past playerCount stay 0, which is also a valid player index,
    // so a reader has to stop at the count.
    const std::vector<int> order = orderOfFinish(std::span(totals).first(static_cast<size_t>(players.playerCount)));
    for (size_t i = 0; i < order.size(); ++i) view.finishOrder[i] = static_cast<int16_t>(order[i]);
    view.highScoreNames = state.highScores.names;
}
// Works out the split flag from the pins and leaves fell at 0, as suits the picker and practice;
// takeLeaveView fills in both from the recorded delivery instead.
LeaveView leaveView(uint16_t pins) { return {leaveName(pins), pins, static_cast<int16_t>(isSplitLeave(pins) ? 1 : 0)}; }

void takePracticeView(const GameState& state, FrameView& view)
{
    const MenuButton& tab = state.title.practiceTab;
    view.practicePicking = state.screen.practicePicking;
    view.practiceTab = {tab.x, tab.y, tab.grow};
    view.spareGroupTab = {state.title.spareGroupTab.x, state.title.spareGroupTab.y, state.title.spareGroupTab.grow};
    view.splitGroupTab = {state.title.splitGroupTab.x, state.title.splitGroupTab.y, state.title.splitGroupTab.grow};
    // Away from the open ball page the picked leave keeps its empty default.
    if (state.delivery.onTitle == 1 && state.screen.ballPageOpen == 1) view.pickedLeave = leaveView(pickedLeave(state).pins);
    const PracticeState& practice = state.practice;
    view.practiceActive = practice.active;
    if (practice.active != 1) return;
    view.practiceLeave = leaveView(practice.leave);
    view.practiceMade = practice.tally.made;
    view.practiceMissed = practice.tally.missed;
}

CelebrationView celebrationView(const GameState& state)
{
    const CelebrationState& moment = state.celebration;
    CelebrationView view;
    view.kind = shownCelebration(state);
    // With no celebration the other fields keep their defaults, including a total of -1.
    if (view.kind == CelebrationNone) return view;
    // The age is counted in ticks; the bracket is the length of one tick in seconds, so an age of
    // kCelebrationTicks gives kCelebrationSeconds.
    view.ageSeconds = static_cast<float>(celebrationAge(state)) * (kCelebrationSeconds / kCelebrationTicks);
    if (state.players.playerCount > 1) view.player = state.players.players[static_cast<size_t>(moment.player)].name;
    view.total = moment.total;
    view.newHighScore = moment.newHighScore;
    return view;
}

void takeLeaveView(const GameState& state, FrameView& view)
{
    // Practice shows its own leave and tally, so a game's last delivery is held back while it is
    // active.
    if (state.practice.active == 1 || !leaveShown(state)) return;
    const LeaveState& leave = state.leave;
    view.leaveShown = 1;
    view.leave = {leaveName(leave.standing), leave.standing, leave.split, pinsFell(leave)};
}

// Chains the three functions below: the eye's place in the lane's frame, its distance to the
// bowler's box, then the opacity for that distance. The live state is read here, so the renderer
// gets a finished value.
float bowlerAlphaOf(const GameState& state)
{
    const ScenePoint eye = sceneEye(state.camera.cameraX, state.camera.cameraY, state.camera.cameraZ,
                                    state.cameraMotion.cameraPitch, state.throwing.throwPhase);
    return bowlerAlphaAt(distanceToBowler(eye, state.throwing.bowlerX, state.throwing.bowlerZ));
}
} // namespace

void prepareFrame(GameState& state, Audio& audio)
{
    if (state.delivery.onTitle == 1) {
        updateHover(state, audio);
    } else {
        refreshAimAngle(state);
    }
}

FrameView takeFrameView(const GameState& state)
{
    // Starts from the defaults, which the helpers rely on: whatever they skip, such as the
    // practice leave outside practice, keeps its default instead of a value from an earlier frame.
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
    takeTitleView(state, view);
    view.cursorX = state.controls.cursorX;
    view.cursorY = state.controls.cursorY;

    view.houseSize = state.options.houseSize;
    view.musicVolume = state.options.musicVolume;
    takePlayersView(state, view);
    // The names for these rows have already been copied by takePlayersView.
    for (int i = 0; i < kHighScoreEntries; ++i) {
        view.highScores[i].totals = state.highScores.highScoreTotals[i];
        view.highScores[i].marks = state.highScores.highScoreMarks[i];
        view.highScores[i].splits = state.highScores.highScoreSplits[i];
    }

    view.statsPage = statsPageView(state);
    takePracticeView(state, view);
    takeLeaveView(state, view);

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
    view.aimAngle = throwing.aimAngle;
    view.showCollisionSpheres = throwing.showCollisionSpheres;
    view.ballInHand = throwing.ballInHand;
    view.bowlerX = throwing.bowlerX;
    view.bowlerZ = throwing.bowlerZ;
    view.bowlerAlpha = bowlerAlphaOf(state);

    view.fetchingBall = state.delivery.fetchingBall;
    view.reactionState = state.delivery.reactionState;
    view.gameComplete = state.delivery.gameComplete;

    view.ball = state.lane.ball;
    view.pins = state.lane.pins;
    view.gutterPath = state.lane.gutterPath;

    if (liningUp(state)) {
        view.ballBoard = static_cast<int16_t>(boardAt(state.lane.ball.ballX));
        // Uses the centre of the numbered board, not the ball's own x, so the marker moves from
        // board to board while the ball slides smoothly.
        view.ballBoardX = boardCentreX(view.ballBoard);
    }
    view.toastText = toastText(state);
    view.celebration = celebrationView(state);
    return view;
}

SceneOffset sceneOffset(float cameraY, float cameraZ, int16_t throwPhase)
{
    // While positioning, the camera's own offsets apply. In the other phases the height is fixed
    // but z still follows the camera: a cameraZ of -929 gives -689.
    if (throwPhase == ThrowPositioning) return {cameraY, cameraZ};
    return {kThrowViewY, cameraZ + kThrowViewZ};
}

ScenePoint sceneEye(float cameraX, float cameraY, float cameraZ, float pitch, int16_t throwPhase)
{
    // The eye (x, kEyeHeight, kEyeDistance) of the turned and moved scene, taken back
    // through the offset and the turn about x.
    const SceneOffset offset = sceneOffset(cameraY, cameraZ, throwPhase);
    // The pitch is in degrees; the factor is pi / 180.
    const float a = pitch * 0.017453292f;
    // This is the inverse of the scene's turn, and the offsets are subtracted last because the
    // scene was moved after it was turned. With pitch 15 and camera (10, -15, -929) while
    // positioning, the turn gives y 47.4 and z 80.5, so the eye stands at about (10, 62.4,
    // 1009.5).
    const float y = kEyeHeight * std::cos(a) + kEyeDistance * std::sin(a);
    const float z = kEyeDistance * std::cos(a) - kEyeHeight * std::sin(a);
    return {cameraX, y - offset.y, z - offset.z};
}

float distanceToBowler(ScenePoint eye, float bowlerX, float bowlerZ)
{
    const BowlerBody& b = kBowlerBody;
    // At most one of the two differences is positive, so this is the distance past the nearer
    // limit, or 0 between the limits.
    auto outside = [](float v, float low, float high) { return std::max({low - v, 0.0f, v - high}); };
    const float dx = outside(eye.x - bowlerX, b.minX, b.maxX);
    // The box stands on y = 0, so the height needs no shift as x and z do. For the eye at (10,
    // 62.4, 1009.5) and a bowler at z 929, x and y lie within the box and z is 80.5 - 28 = 52.5
    // past it, so the distance is 52.5.
    const float dy = outside(eye.y, b.minY, b.maxY);
    const float dz = outside(eye.z - bowlerZ, b.minZ, b.maxZ);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float bowlerAlphaAt(float distance)
{
    // The clamp holds the result at 0 or 1 outside the fade range; without it the curve below
    // would turn back on itself.
    const float t = std::clamp((distance - kBowlerFadeNear) / (kBowlerFadeFar - kBowlerFadeNear), 0.0f, 1.0f);
    // The curve is flat at both ends, so the fade starts and stops without a jump: distance 17
    // gives t = 0.5 and opacity 0.5, distance 10 gives about 0.14.
    return t * t * (3 - 2 * t);
}

BowlerShown bowlerModelShown(const BowlerScene& scene)
{
    // The order of the tests is the priority: the camera's place rules out every model, a fetch
    // comes before a ball in hand, and that comes before a reaction. The plain bowler is what
    // remains.
    if (!bowlerEndInView(scene.cameraZ)) return BowlerShown::None;
    // The ball stays on the return until the fetch has picked it up.
    if (scene.fetchingBall == 1)
        return scene.ballReturnStage == BallReturnTaken ? BowlerShown::Fetching : BowlerShown::FetchingNoBall;
    if (scene.ballInHand == 1) return BowlerShown::WithBall;
    if (scene.reactionState != ReactionNone) return reactionShown(scene.ballCleared);
    return BowlerShown::Bowler;
}

BowlerScene bowlerSceneOf(const FrameView& view)
{
    // The fields are filled by position, and all but the first are int16_t, so a swapped pair
    // would still compile and pick the wrong model. Keep this order in step with BowlerScene and
    // with the overload below.
    return {view.cameraZ, view.fetchingBall, view.ballReturnStage, view.ballInHand, view.reactionState,
            view.ballCleared};
}

BowlerScene bowlerSceneOf(const GameState& state)
{
    return {state.camera.cameraZ,        state.delivery.fetchingBall,  state.delivery.ballReturnStage,
            state.throwing.ballInHand,   state.delivery.reactionState, state.score.ballCleared};
}

// The pointer refers to a model inside assets, so the caller does not own it and must not keep it
// longer than assets lives.
Ms3dModel* bowlerModelFor(BowlerShown shown, Assets& assets)
{
    switch (shown) {
    case BowlerShown::None: return nullptr;
    case BowlerShown::Fetching: return &assets.bowlerGettingBallModel;
    case BowlerShown::FetchingNoBall: return &assets.bowlerGettingBallNoBallModel;
    case BowlerShown::WithBall: return &assets.bowlerWithBallModel;
    case BowlerShown::Cheer: return &assets.bowlerExcitementModel;
    case BowlerShown::Letdown: return &assets.bowlerLetdownModel;
    case BowlerShown::Bowler: return &assets.bowlerModel;
    }
    // Reached only by a value outside the enumerators; it is treated like None.
    return nullptr;
}

void applyFrameResults(GameState& state, Assets& assets, Audio& audio, const FrameResults& results)
{
    // The voice line is tied to the model really drawn, so a reaction that goes unseen, with the
    // camera down the lane, does not start it from here.
    if (results.reactionModelDrawn) playReactionVoiceLine(state, assets, audio);
}
