/*
 * Moves the game on by one fixed tick, with simulationTick calling the other functions in order.
 * Input and game logic run first, then music, then either the title animation or the in-game work,
 * and the fade and tick count last. What passes between the steps lives in GameState, mainly in
 * its TickState. Phases grow by a rate times session.tickStep, so they follow game time and not
 * the number of calls.
 */
#include "game/tick.h"

#include "audio/playlist.h"
#include "game/assets.h"
#include "game/camera.h"
#include "game/delivery.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/pinsetter.h"
#include "game/scoring.h"
#include "game/skip.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kFadeRate = 0.0025f;
constexpr float kClickRate = 0.0035f;

// Wrapping subtracts the period instead of setting zero, so the overshoot is kept and the click
// keeps its pace at any step size.
void advanceClick(TickState& tick, float s)
{
    tick.hintClickPhase += kClickRate * s;
    if (tick.hintClickPhase >= kThreeHalfPi) tick.hintClickPhase -= kThreeHalfPi;
}
} // namespace

void advanceTitleAnimation(GameState& state)
{
    TickState& tick = state.tick;
    const float s = state.session.tickStep;
    tick.titleWobblePhase += 0.0015f * s;
    if (tick.titleWobblePhase >= kTwoPi) tick.titleWobblePhase -= kTwoPi;
    tick.titleScroll += 0.0025f * s;
    if (tick.titleScroll > 16) tick.titleScroll -= 16;
    tick.titlePinAngle += 0.035f * s;
    if (tick.titlePinAngle > 360) tick.titlePinAngle -= 360;
}

void watchFetchAnimation(GameState& state, Assets& assets)
{
    if (state.delivery.fetchingBall == 0) return;
    const int16_t frame = assets.bowlerGettingBallModel.currentFrame();
    // Both thresholds are tested in one call, so a jump from frame 9 to 31 still takes the ball
    // off the return before the fetch ends.
    if (frame >= 10) state.delivery.ballReturnStage = BallReturnTaken;
    // Any frame from 30 on ends the fetch: in slow motion the block may never sample 30.
    if (frame >= 30) {
        state.delivery.fetchingBall = 0;
        state.tick.hintState = HintPositionBall;
        state.tick.hintSwayPhase = 0;
        // Starting at pi/2, the phase at which advanceHint ends a click, makes the first click
        // after the sway a full cycle.
        state.tick.hintClickPhase = kHalfPi;
    }
}

void runPeriodicBlock(GameState& state, Assets& assets, Audio& audio)
{
    slideScoreboard(state);
    updateCameraTargets(state);
    easeCamera(state);
    triggerReaction(state, assets, audio);
    setterStep(state, audio);
    watchFetchAnimation(state, assets);
    deliveryStep(state, assets, audio);
}

void advanceHint(GameState& state)
{
    TickState& tick = state.tick;
    const float s = state.session.tickStep;
    switch (tick.hintState) {
    case HintFetchBall:
    case HintAim:
    case HintPower:
    case HintSpin:
        advanceClick(tick, s);
        break;
    case HintPositionBall: {
        // The arrows sway one full cycle, then one click plays, then the sway repeats.
        tick.hintSwayPhase += 0.005f * s;
        // The click waits until the sway reaches 2pi: at a step of 4 the sway gains 0.02 a tick,
        // so that takes 315 ticks.
        if (tick.hintSwayPhase < kTwoPi) break;
        const bool wasBefore = tick.hintClickPhase < kHalfPi;
        if (!wasBefore) {
            advanceClick(tick, s);
            break;
        }
        // This last quarter avoids advanceClick because reaching pi/2 must be caught: it ends the
        // click and restarts the sway.
        tick.hintClickPhase += kClickRate * s;
        if (tick.hintClickPhase >= kHalfPi) {
            tick.hintClickPhase = kHalfPi;
            tick.hintSwayPhase = 0;
        }
        break;
    }
    default:
        break;
    }
}

void advanceFade(GameState& state)
{
    TickState& tick = state.tick;
    const float s = state.session.tickStep;
    // A running fade-in goes before any fade-out request. At a step of 4 the alpha moves by 0.01 a
    // tick, about 100 ticks for a whole fade.
    if (tick.fadingIn) {
        tick.fadeAlpha -= kFadeRate * s;
        if (tick.fadeAlpha <= 0) {
            tick.fadeAlpha = 0;
            tick.fadingIn = 0;
            tick.fadeOutRequested = 0; // a fade-out asked for during the fade-in is dropped
        }
    } else if (tick.fadeOutRequested) {
        tick.fadeAlpha += kFadeRate * s;
        if (tick.fadeAlpha >= 1) {
            tick.fadeAlpha = 1;
            tick.fadingIn = 0;
            tick.fadeOutRequested = 0;
            tick.fadeOutDone = 1;
        }
    }
}

void advanceAnimationClock(const GameState& state, Assets& assets)
{
    assets.animationClock.nowMs += state.session.tickStep;
}

void simulationTick(GameState& state, Assets& assets, Audio& audio)
{
    gameLogicTick(state, assets, audio);
    continueMusic(state.music, audio, state.options.musicVolume, state.tick.fadeAlpha, state.delivery.onTitle != 0);
    if (state.delivery.onTitle) {
        advanceTitleAnimation(state);
    } else {
        // A period of zero or less counts as 1, which also keeps the modulo below from dividing by
        // zero.
        const int period = state.tick.physicsPeriod > 0 ? state.tick.physicsPeriod : 1;
        if (state.tick.tickCount % period == 0) {
            runPeriodicBlock(state, assets, audio);
            advanceAnimationClock(state, assets);
        }
        // Outside the period check, so the hint keeps its normal pace while slow motion thins out
        // the physics.
        advanceHint(state);
    }
    advanceFade(state);
    endSkipWhenOver(state);
    state.tick.tickCount += 1;
}
