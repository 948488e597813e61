#include "game/flow.h"

#include "game/assets.h"
#include "game/controls.h"
#include "game/game_statistics.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/menus.h"
#include "game/model_animation.h"
#include "game/pinsetter.h"
#include "game/players.h"
#include "game/scoring.h"
#include "game/shot_replay.h"
#include "game/throw.h"
#include "physics/lane.h"

namespace {
// Clicks set up a throw only while the ball waits for one: not down in the pit (between
// deliveries it rests at z 929), not thrown, and not rolling, as it does without a throw
// in a replay from the pins record, where aiming would stop it.
bool ballAwaitsThrow(const GameState& state)
{
    const BallState& ball = state.lane.ball;
    return ball.ballZ >= -20 && ball.ballReleased == 0 && state.throwing.throwStarted == 0;
}

void handleClicks(GameState& state, Assets& assets, Audio& audio)
{
    InputState& input = state.input;
    if (input.leftButtonClicked) {
        if (state.delivery.onTitle) titleMenuClick(state, audio, assets.ballCount);
        else if (state.delivery.gameComplete) insertHighScore(state);
        else deliveryClick(state, assets, audio);
    }
    if (input.rightButtonClicked && state.delivery.onTitle) titleMenuRightClick(state, audio);
    input.leftButtonClicked = 0;
    input.rightButtonClicked = 0;
}
} // namespace

void enterTitle(GameState& state)
{
    // The pointer back at the screen centre: motion gathered so far is dropped.
    state.input.mouseDeltaX = 0;
    state.input.mouseDeltaY = 0;
    ScreenState& screen = state.screen;
    screen.menuChoice = kNoButton;
    ControlState& controls = state.controls;
    controls.keyLatches.fill(0);
    controls.upRepeat = 0;
    controls.downRepeat = 0;
    controls.shiftHeld = 0;
    state.session.f1KeyLatch = 0;
    screen.highScoresOpen = 0;
    screen.ballPageOpen = 0;
    openHighScoresPage(state);
    screen.pageSlide = kPageIdle;
    resetMainMenu(state);
    state.delivery.onTitle = 1;
    state.tick.titleWobblePhase = 0;
    state.tick.titleScroll = 0;
    state.tick.titlePinAngle = 0;
    controls.cursorX = 10;
    controls.cursorY = -8;
}

void newGame(GameState& state)
{
    DeliveryState& delivery = state.delivery;
    delivery.ballPhysicsOn = 0;
    delivery.simulationRan = 0;
    state.shots.replayRequest = 0;
    // A replay left with Escape, or watched on the game-over screen, stays with its game.
    state.shots.replayBackupHeld = 0;
    delivery.gameComplete = 0;
    state.tick.hintClickPhase = 0;
    state.tick.hintSwayPhase = 0;
    state.screen.newHighScoreIndex = -1;
    state.screen.finishedGameRanked = 0;
    state.celebration = CelebrationState{};

    PinsetterState& setter = state.pinsetter;
    setter.returnWheelAngle = 0;
    restartBallReturn(state);

    state.cameraMotion.scoreboardSlide = 100;
    state.cameraMotion.scoreboardShown = 1;
    setter.setterState = SetterSetPins;
    setter.setterHeight = 30;
    setter.sweeperHeight = 30;
    setter.sweeperZ = 20;

    buildGutterPath(state.lane);
    ScoreSheet& score = state.score;
    score.frameTotals.fill(-1);
    state.tick.tickCount = 0;
    score.splitFlags.fill(-1);
    state.tick.physicsPeriod = 1;
    score.marks.fill(-1);
    resetPlayerSheets(state.players);
    state.practice = PracticeState{};
    state.leave = LeaveState{};
    resetGameStatistics(state);
    state.throwing.throwPhase = ThrowPositioning;
    state.cameraMotion.cameraPitch = 15;
    invalidateShots(state);
    delivery.ballIndex = 0;
    placePins(state.lane, state.random, kFreshRackHeight, 1);
}

void deliveryClick(GameState& state, Assets& assets, Audio& audio)
{
    DeliveryState& delivery = state.delivery;
    if (!ballAwaitsThrow(state)) return;
    if (delivery.fetchingBall) {
        // Further clicks before the fetch ends only keep the hint hidden.
        if (delivery.fetchStarted == 0) {
            startAnimation(assets.bowlerGettingBallModel);
            startAnimation(assets.bowlerGettingBallNoBallModel);
        }
        delivery.ballPhysicsOn = 0;
        delivery.fetchStarted = 1;
        state.tick.hintState = HintNone;
        return;
    }
    switch (state.throwing.throwPhase) {
    case ThrowPositioning: beginAiming(state); break;
    case ThrowAiming: stopAim(state, audio); break;
    case ThrowPower: stopPower(state, audio); break;
    case ThrowSpin: stopSpin(state, assets, audio); break; // dropped while the simulation still runs
    default: break;
    }
}

void gameLogicTick(GameState& state, Assets& assets, Audio& audio)
{
    readMouse(state);
    if (state.delivery.onTitle) updateTitleMenus(state);
    else if (state.tick.fadeAlpha == 0) ballReturnStep(state, audio);
    turnReturnWheel(state);
    advanceMeter(state);
    handleKeys(state, assets, audio);
    handleClicks(state, assets, audio);
    startPendingReplay(state, assets, audio);
    recordFinishedGame(state);
}
