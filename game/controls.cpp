/*
 * Turns mouse motion and key state into game state: the menu cursor, the ball's sideways push,
 * slow motion, display toggles and the three throw meters. In a tick gameLogicTick calls
 * readMouse, advanceMeter and handleKeys in that order and handles the clicks after them, so a
 * click stops a meter at the value just computed. throwPhase ties the parts together: the click
 * functions move it on, and advanceMeter changes only the values that belong to the current phase.
 * A changed setting leaves a toast in ControlState, which toastText turns into words.
 */
#include "game/controls.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/flow_music.h"
#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/shot_replay.h"
#include "game/throw.h"
#include "physics/lane.h"

namespace {
// 0.05 cursor units per pixel, so 20 pixels of mouse motion move the cursor by 1.
constexpr float kCursorPerPixel = 0.15f * 0.33333334f;
// The meters' stops share the menus' pick, a little quieter: a tick, not a choice.
constexpr int kMeterStopVolume = 60;

void clickMeterStop(Audio& audio) { audio.playSound(SoundButtonPicked, kMeterStopVolume, 0); }

// Replaces a toast that is still showing and gives the new one the full time.
void startToast(ControlState& controls, ToastKind kind)
{
    controls.toastKind = kind;
    controls.toastMsLeft = kToastMs;
}

// F1 changes the house size between ticks, in the shell; a change seen in a game
// shows, one made on the title (where the options page shows it) does not.
void updateToast(GameState& state)
{
    // The size is stored on the title too, so a change made there is not announced when a game
    // starts. The initial -1 makes the first pass only record the size.
    ControlState& controls = state.controls;
    const int16_t houseSize = state.options.houseSize;
    const bool changed = controls.toastHouseSize >= 0 && controls.toastHouseSize != houseSize;
    controls.toastHouseSize = houseSize;
    if (changed && state.delivery.onTitle == 0) startToast(controls, ToastHouseSize);
    if (controls.toastMsLeft <= 0) return;
    controls.toastMsLeft = static_cast<int16_t>(controls.toastMsLeft - state.session.tickStep);
    if (controls.toastMsLeft <= 0) {
        controls.toastMsLeft = 0;
        controls.toastKind = ToastNone;
    }
}

const char* shadowName(int16_t mode)
{
    switch (mode) {
    case 0: return "SHADOW OFF";
    case 1: return "SHADOW BOWLER";
    case 2: return "SHADOW SOFT";
    default: return "SHADOW ROUND";
    }
}

void clampCursor(ControlState& controls)
{
    if (controls.cursorX > 13.25f) controls.cursorX = 13.25f;
    else if (controls.cursorX < -13.75f) controls.cursorX = -13.75f;
    if (controls.cursorY > 10.25f) controls.cursorY = 10.25f;
    else if (controls.cursorY < -9.5f) controls.cursorY = -9.5f;
}

// True once per press, taps between two ticks included.
bool pressed(GameState& state, uint8_t key) { return keyPressed(state.input, key, state.controls.keyLatches[key]); }

// Acts on the press and then once every 251 ticks while the key is held.
bool pressedOrRepeated(GameState& state, uint8_t key, int16_t& repeat)
{
    if (takeKeyPress(state.input, key)) {
        repeat = state.input.keys[key] ? 1 : 0;
        return true;
    }
    if (state.input.keys[key] == 0) {
        repeat = 0;
        return false;
    }
    if (repeat == 0) {
        repeat = 1;
        return true;
    }
    // A press leaves the count at 1. After 250 more held ticks it passes 250 and drops to 0, and
    // the tick after that acts again.
    repeat += 1;
    if (repeat > 250) repeat = 0;
    return false;
}

// In a game Escape silences the rolling ball and asks for the fade-out. On the title it closes an
// open page first, and only with no page open does it choose Quit.
void escapeKey(GameState& state, Audio& audio)
{
    if (!pressed(state, VkEscape)) return;
    ScreenState& screen = state.screen;
    if (state.delivery.onTitle == 0) {
        audio.stopSound(SoundRolling);
        audio.stopSound(SoundRollingGutter);
        state.tick.fadeOutRequested = 1;
    } else if (screen.ballPageOpen || screen.highScoresOpen) {
        screen.pageSlide = kPageSlidingOut;
    } else if (screen.optionsOpen) {
        screen.optionsSlide = kPageSlidingOut;
    } else {
        screen.mainMenuSlide = kMainMenuSlidingOut;
        screen.menuChoice = MainQuit;
    }
}

// A level key that also counts a tap released before the tick saw it held.
bool digitDown(GameState& state, uint8_t key)
{
    // Called before the held state is looked at, because the other way round || would skip the
    // call while the key is down.
    const bool tapped = takeKeyPress(state.input, key);
    return tapped || state.input.keys[key] != 0;
}

void slowMotionKeys(GameState& state)
{
    ControlState& controls = state.controls;
    int16_t& period = state.tick.physicsPeriod;
    // The key test stands before the limit test so that the repeat counter keeps running at either
    // end of 1..100.
    if (pressedOrRepeated(state, VkUp, controls.upRepeat) && period > 1) period -= 1;
    if (pressedOrRepeated(state, VkDown, controls.downRepeat) && period < 100) period += 1;
    // Held or tapped digits: the last one in the order 1..9, 0 wins.
    for (int digit = 1; digit <= 9; ++digit)
        if (digitDown(state, static_cast<uint8_t>(Vk0 + digit))) period = static_cast<int16_t>(digit);
    if (digitDown(state, Vk0)) period = 50;
}
} // namespace

void readMouse(GameState& state)
{
    InputState& input = state.input;
    const float dx = static_cast<float>(-input.mouseDeltaX);
    const float dy = static_cast<float>(-input.mouseDeltaY);
    // Cleared once read, so the same motion is not counted again in the next tick.
    input.mouseDeltaX = 0;
    input.mouseDeltaY = 0;

    ControlState& controls = state.controls;
    controls.cursorX -= dx * kCursorPerPixel;
    controls.cursorY += dy * kCursorPerPixel;
    clampCursor(controls);

    // Before the release the mouse slides ball and bowler across the lane; this also
    // holds during the run-up until the ball leaves the hand.
    BallState& ball = state.lane.ball;
    // Keeps the modulo below from dividing by zero.
    const int period = state.tick.physicsPeriod > 0 ? state.tick.physicsPeriod : 1;
    // Scales the push to the tick length: with a tickStep of 5, q is 8 and 10 pixels add 0.1875 to
    // the velocity. tickStep must not exceed 40, or q becomes 0.
    const int q = 40 / state.session.tickStep;
    // In slow motion only the ticks that fall on the period push the ball. Motion read in the
    // ticks between still moves the cursor but is lost to the ball.
    if (state.tick.tickCount % period == 0 && ball.ballReturnProgress == BallOnLane && ball.gutterSide == 0 &&
        ball.ballReleased == 0 && state.throwing.throwPhase == ThrowPositioning)
        ball.ballLateralVelocity += dx * 0.15f / static_cast<float>(q);
}

// Stops the ball where it stands and resets all three meters, so none starts from the last throw's
// value. aimZ is not set here; advanceMeter derives it from aimX in the next tick.
void beginAiming(GameState& state)
{
    ThrowState& throwing = state.throwing;
    BallState& ball = state.lane.ball;
    throwing.throwPhase = ThrowAiming;
    ball.ballForwardSpeed = 0;
    throwing.aimX = -21;
    ball.ballLateralVelocity = 0;
    throwing.power = 0;
    throwing.aimRising = 1;
    throwing.powerRising = 1;
    throwing.spin = 0;
    throwing.spinFalling = 1;
    state.tick.hintState = HintAim;
}

// The phase change alone freezes aimX, since advanceMeter moves it only in ThrowAiming.
void stopAim(GameState& state, Audio& audio)
{
    state.throwing.throwPhase = ThrowPower;
    state.tick.hintState = HintPower;
    clickMeterStop(audio);
}

void stopPower(GameState& state, Audio& audio)
{
    state.tick.hintState = HintSpin;
    state.throwing.throwPhase = ThrowSpin;
    clickMeterStop(audio);
}

void stopSpin(GameState& state, Assets& assets, Audio& audio)
{
    releaseThrowClick(state, assets);
    // Checked after the release, which can be refused; without a started throw there is no click.
    if (state.throwing.throwStarted == 1) clickMeterStop(audio);
}

// Boards count from 1 at kEdgeX towards smaller x: 2.5 widths in from the edge gives floor(2.5) +
// 1 = 3.
int boardAt(float x)
{
    const int board = static_cast<int>(std::floor((lane::kEdgeX - x) / kLaneBoardWidth)) + 1;
    return std::clamp(board, 1, kLaneBoards);
}

// The inverse of boardAt for a board's middle: board 3 lies 2.5 widths from the edge. The board
// number is not clamped here.
float boardCentreX(int board) { return lane::kEdgeX - (static_cast<float>(board) - 0.5f) * kLaneBoardWidth; }

// The phase alone is not enough: prepareDelivery sets ThrowPositioning while the ball still has to
// be fetched.
bool liningUp(const GameState& state)
{
    const BallState& ball = state.lane.ball;
    return state.delivery.onTitle == 0 && state.delivery.gameComplete == 0 && state.delivery.fetchingBall == 0 &&
           state.throwing.throwPhase == ThrowPositioning && state.throwing.throwStarted == 0 &&
           ball.ballReleased == 0 && ball.ballReturnProgress == BallOnLane && ball.ballZ >= lane::kHeldBallMinZ;
}

std::string toastText(const GameState& state)
{
    const ControlState& controls = state.controls;
    if (controls.toastMsLeft <= 0) return "";
    switch (controls.toastKind) {
    case ToastHouseSize: return "NEIGHBOUR LANES " + std::to_string(state.options.houseSize);
    case ToastShadow: return shadowName(controls.shadowMode);
    default: return "";
    }
}

// Each meter runs back and forth between two ends; a step past an end is cut to it and turns the
// direction. Steps scale with tickStep, so the pace does not depend on the tick length.
void advanceMeter(GameState& state)
{
    ThrowState& t = state.throwing;
    const float s = state.session.tickStep;
    switch (t.throwPhase) {
    case ThrowAiming:
        if (t.aimRising) {
            t.aimX += 0.045f * s;
            if (t.aimX > 21) {
                t.aimX = 21;
                t.aimRising = 0;
            }
        } else {
            t.aimX -= 0.045f * s;
            if (t.aimX < -21) {
                t.aimX = -21;
                t.aimRising = 1;
            }
        }
        // Derived after the clamp, so aimX and aimZ describe the same target point.
        t.aimZ = aimZFor(t.aimX);
        break;
    case ThrowPower:
        // Power takes about 444 ms to fill and 133 ms to drain.
        if (t.powerRising) {
            t.power += 0.00225f * s;
            if (t.power > 1) {
                t.power = 1;
                t.powerRising = 0;
            }
        } else {
            t.power -= 0.0075f * s;
            if (t.power < 0) {
                t.power = 0;
                t.powerRising = 1;
            }
        }
        break;
    case ThrowSpin:
        // Falling from 90 to -45 takes 540 ms and rising back 1350 ms.
        if (t.spinFalling) {
            t.spin -= 0.25f * s;
            if (t.spin < -45) {
                t.spin = -45;
                t.spinFalling = 0;
            }
        } else {
            t.spin += 0.1f * s;
            if (t.spin > 90) {
                t.spin = 90;
                t.spinFalling = 1;
            }
        }
        break;
    default:
        break;
    }
}

void handleKeys(GameState& state, Assets& assets, Audio& audio)
{
    const bool inGame = state.delivery.onTitle == 0;
    ControlState& controls = state.controls;
    escapeKey(state, audio);
    controls.shiftHeld = state.input.keys[VkShift] ? 1 : 0;
    // While a name is typed on the ball page, Space and A are letters of it.
    const bool typingName = state.screen.editingPlayer >= 0;
    // The key is tested before typingName, so the latch also follows it while a name is typed.
    if (pressed(state, VkSpace) && !typingName) skipToNextTune(state, audio);
    if (pressed(state, VkA) && !typingName) {
        // Cycles 1, 2, 3, 0; on the title the mode changes without a toast.
        controls.shadowMode = controls.shadowMode >= 3 ? 0 : controls.shadowMode + 1;
        if (inGame) startToast(controls, ToastShadow);
    }
    // The shot keys and C only act in a game, but their latches follow the keys anywhere.
    if (pressed(state, 'S') && inGame) saveShots(state, state.session.savesFolder);
    if (pressed(state, 'L') && inGame) loadShotAndReplayPins(state, assets, audio, state.session.savesFolder);
    if (pressed(state, 'K') && inGame) loadShotAndReplayThrow(state, assets, audio, state.session.savesFolder);
    if (pressed(state, 'R') && inGame) replayPinsShot(state);
    if (pressed(state, 'T') && inGame) replayThrowShot(state);
    if (pressed(state, 'C') && inGame) state.throwing.showCollisionSpheres = state.throwing.showCollisionSpheres ? 0 : 1;
    slowMotionKeys(state);
    // Runs after the keys, so a house size change replaces a shadow toast started in the same
    // tick.
    updateToast(state);
}

// The angle is left alone while the target still sweeps, and keeps its last value once the spin
// phase ends.
void refreshAimAngle(GameState& state)
{
    ThrowState& t = state.throwing;
    if (t.throwPhase == ThrowPower || t.throwPhase == ThrowSpin) t.aimAngle = aimAngleFor(state.lane.ball.ballX, t.aimX, t.aimZ);
}
