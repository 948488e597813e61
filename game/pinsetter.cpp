/*
 * Runs the machinery between two deliveries, one small step per call: the sweeper bar, the
 * pinsetter and the ball return. settleCounter is both timer and selector: it counts up to the
 * moment the delivery is recorded, and higher ranges of it choose the full clear, the
 * keep-standing cycle or the finished wait. Within a cycle, sweepStep names the current movement,
 * and the movement itself advances it on arrival. The cycles give the setter orders through
 * setterState; setterStep carries them out and reports back by returning to SetterIdle, so both
 * functions must keep being called for a cycle to end.
 */
#include "game/pinsetter.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/delivery.h"
#include "game/game_state.h"
#include "game/players.h"
#include "game/scoring.h"
#include "game/shot_replay.h"
#include "physics/collisions.h"
#include "physics/lane.h"

namespace {
constexpr float kSweeperRate = 0.05f; // per tick step, per physics step
constexpr float kSetterRate = 0.05f;
constexpr int kSweepVolume = 25;
// Height 0 is the deck. Larger z is towards the bowler, so a sweep runs from 38 down to -45: 83
// units, about 166 steps at a tickStep of 10 (0.5 units a step).
constexpr float kSweeperRaised = 30;
constexpr float kSweeperOverPins = 12.5f;
constexpr float kSweeperBehindPins = 38;
constexpr float kSweeperRest = 20;
constexpr float kSweeperPastPit = -45;

// One sound of the running cycle, played only when it is the next one due.
void sweepSound(GameState& state, int dueStep, int sound, Audio& audio)
{
    DeliveryState& delivery = state.delivery;
    // A movement asks for its sound on every step, but the first success moves sweepSoundStep on,
    // so the later requests fall through. Both cycles use the numbers 0 to 3 in that order; the
    // count has to be back at 0 when a cycle starts, or its sounds stay silent.
    if (delivery.sweepSoundStep != dueStep) return;
    audio.playSound(sound, kSweepVolume, 0);
    delivery.sweepSoundStep += 1;
}

// Moves value by delta; once it passes bound it stops there and the cycle moves on.
void moveUntil(GameState& state, float& value, float delta, float bound)
{
    value += delta;
    // The sign of delta tells which side of bound counts as passed. Landing exactly on bound is
    // not yet past it, so the cycle then moves on at the next call.
    if ((delta < 0 && value < bound) || (delta > 0 && value > bound)) {
        value = bound;
        state.delivery.sweepStep += 1;
    }
}

void finishCycleWhenSetterIdle(GameState& state)
{
    // The sweeper may be raised before the setter is back up; finishing earlier would let the next
    // delivery start under a moving setter.
    if (state.pinsetter.setterState != SetterIdle) return;
    state.delivery.settleCounter = kCycleFinished;
    // No delivery follows the last one: the finished game is what a replay comes back to.
    if (state.delivery.gameComplete == 1) keepGameForReplay(state);
}

// Sweeper movements shared by both cycles: down over the pins, towards the bowler,
// down to the deck, the sweep into the pit, and back to rest.
enum class SweepMove { DownOverPins, BehindPins, DownToDeck, IntoPit, BackToRest, Raise };

// sweepMode matters only to IntoPit, where it picks the pins to push; the other movements ignore
// it.
void sweeperMove(GameState& state, SweepMove move, int sweepMode, Audio& audio)
{
    PinsetterState& setter = state.pinsetter;
    const float step = kSweeperRate * state.session.tickStep;
    switch (move) {
    case SweepMove::DownOverPins:
        sweepSound(state, 0, SoundPinSweeperDown, audio);
        moveUntil(state, setter.sweeperHeight, -step, kSweeperOverPins);
        break;
    case SweepMove::BehindPins:
        moveUntil(state, setter.sweeperZ, step, kSweeperBehindPins);
        break;
    case SweepMove::DownToDeck:
        moveUntil(state, setter.sweeperHeight, -step, 0);
        break;
    case SweepMove::IntoPit:
        sweepSound(state, 1, SoundPinSweeperBack, audio);
        setter.sweeperZ -= step;
        // The bar moves first, so the pins are pushed clear of its new position rather than
        // trailing it by a step.
        sweepPins(state, sweepMode, audio);
        if (setter.sweeperZ < kSweeperPastPit) {
            setter.sweeperZ = kSweeperPastPit;
            state.delivery.sweepStep += 1;
        }
        break;
    case SweepMove::BackToRest:
        sweepSound(state, 2, SoundPinSweeperForward, audio);
        moveUntil(state, setter.sweeperZ, step, kSweeperRest);
        break;
    case SweepMove::Raise:
        sweepSound(state, 3, SoundPinSweeperDown, audio);
        moveUntil(state, setter.sweeperHeight, step, kSweeperRaised);
        break;
    }
}

// After a strike, a second delivery or a cleared tenth-frame rack: everything into
// the pit, then a fresh rack comes down.
void fullClearStep(GameState& state, Audio& audio)
{
    switch (state.delivery.sweepStep) {
    case FullClearDownOverPins: sweeperMove(state, SweepMove::DownOverPins, 0, audio); break;
    case FullClearBehindPins: sweeperMove(state, SweepMove::BehindPins, 0, audio); break;
    case FullClearDownToDeck: sweeperMove(state, SweepMove::DownToDeck, 0, audio); break;
    case FullClearIntoPit: sweeperMove(state, SweepMove::IntoPit, 0, audio); break;
    case FullClearBackToRest: sweeperMove(state, SweepMove::BackToRest, 0, audio); break;
    case FullClearSetRack:
        // The order is given before the bar rises, so rack and sweeper move during the same steps;
        // FullClearAwaitSetter later waits for whichever setter work is left.
        state.pinsetter.setterState = SetterSetPins;
        setNextRack(state, kFreshRackHeight);
        state.delivery.sweepStep += 1;
        break;
    case FullClearRaise: sweeperMove(state, SweepMove::Raise, 0, audio); break;
    case FullClearAwaitSetter: finishCycleWhenSetterIdle(state); break;
    default: break;
    }
}

// After a first delivery that left pins: the standing pins are lifted, the fallen
// ones swept away, and the standing ones set back down on their spots.
void keepStandingStep(GameState& state, Audio& audio)
{
    switch (state.delivery.sweepStep) {
    case KeepStandingLiftPins:
        // SetterDescend runs on by itself through grip and lift to SetterIdle. Since the state
        // leaves idle here, the wait in the next step cannot end before the lift is done.
        state.pinsetter.setterState = SetterDescend;
        state.delivery.sweepStep += 1;
        break;
    case KeepStandingAwaitLift:
        if (state.pinsetter.setterState == SetterIdle) state.delivery.sweepStep += 1;
        break;
    case KeepStandingDownOverPins: sweeperMove(state, SweepMove::DownOverPins, 1, audio); break;
    case KeepStandingBehindPins: sweeperMove(state, SweepMove::BehindPins, 1, audio); break;
    case KeepStandingDownToDeck: sweeperMove(state, SweepMove::DownToDeck, 1, audio); break;
    case KeepStandingIntoPit: sweeperMove(state, SweepMove::IntoPit, 1, audio); break;
    case KeepStandingBackToRest: sweeperMove(state, SweepMove::BackToRest, 1, audio); break;
    case KeepStandingSetPinsBack:
        state.pinsetter.setterState = SetterSetPins;
        // The pins restart from the height the lift took them to, and SetterSetPins then lowers
        // them to the deck.
        placePins(state.lane, state.random, kKeptPinsHeight, 0);
        state.delivery.sweepStep += 1;
        break;
    case KeepStandingRaise: sweeperMove(state, SweepMove::Raise, 1, audio); break;
    case KeepStandingAwaitSetter: finishCycleWhenSetterIdle(state); break;
    default: break;
    }
}

void stillPin(Pin& pin)
{
    // Clears motion and lean but leaves the position alone, so a gripped pin goes straight up from
    // where it stood.
    pin.velocityX = 0;
    pin.velocityZ = 0;
    pin.tiltX = 0;
    pin.tiltZ = 0;
    pin.tiltRateX = 0;
    pin.tiltRateZ = 0;
}
} // namespace

// The wait is 2800 units of tickStep whatever the step size: at a tickStep of 10 it is 280 steps.
// tickStep must not be zero.
int settleStepsUntilRecorded(const GameState& state) { return 2800 / state.session.tickStep; }

void restartBallReturn(GameState& state)
{
    PinsetterState& setter = state.pinsetter;
    // ballReturnSpin is not reset, so the ball's turning carries on from its last angle. Clearing
    // ballReturnSpitPlayed lets the spit sound play once for the new return.
    state.delivery.ballReturnStage = BallReturnLifting;
    setter.ballReturnLift = -180;
    setter.ballReturnRoll = 0;
    setter.ballReturnVelocity = -1;
    setter.ballReturnDirection = 1;
    setter.ballReturnSpitPlayed = 0;
}

void sweepCycleStep(GameState& state, Assets& assets, Audio& audio)
{
    int32_t& counter = state.delivery.settleCounter;
    // Zero means nothing is running and stays zero. A running counter goes on rising during the
    // cycles too, which is why they are recognised by range, tested from the highest down, while
    // recording is tested for equality and so happens at a single count.
    if (counter > 0) counter += 1;
    if (counter == settleStepsUntilRecorded(state)) {
        recordDelivery(state, audio);
    } else if (counter >= kCycleFinished) {
        // The next delivery waits for the ball as well as the pins. After a finished game this
        // condition stays false and the lane is left as it is. The game is kept for replay last,
        // once the turn has passed.
        if (state.lane.ball.ballReturnProgress == BallReturned && state.delivery.gameComplete == 0) {
            prepareDelivery(state, assets);
            restartBallReturn(state);
            restoreAfterReplay(state);
            passTurn(state);
            keepGameForReplay(state);
        }
    } else if (counter >= kFullClearCycle) {
        fullClearStep(state, audio);
    } else if (counter > kKeepStandingCycle) {
        keepStandingStep(state, audio);
    }
}

void sweepPins(GameState& state, int mode, Audio& audio)
{
    const float sweeperZ = state.pinsetter.sweeperZ;
    DeliveryState& delivery = state.delivery;
    for (size_t i = 0; i < state.lane.pins.size(); ++i) {
        Pin& pin = state.lane.pins[i];
        // Mode 0 takes every pin in play. Otherwise standing pins are spared: they hang above the
        // bar in the setter, but the push below looks only at z and would drag them along.
        const bool swept = mode == 0 ? pin.inPlay == 1 : !isStanding(pin);
        if (!swept) continue;
        // The larger overlap of the two measured points decides. With the bar at z 10 and the
        // points at 10.5 and 11.25, the pin moves back 1.25; a pin wholly behind the bar gives 0
        // and is left alone.
        const float push = std::max({pinExtent(pin, 0, Axis::Z) - sweeperZ, pinExtent(pin, 3, Axis::Z) - sweeperZ, 0.0f});
        if (!(push > 0)) continue;
        pin.z -= push;
        if (delivery.sweptPins[i] != 0) continue;
        delivery.sweptPins[i] = 1;
        // One landing sound per sweep, however many pins the bar reaches.
        if (delivery.sweepLandCooldown == 0) {
            audio.playSound(SoundPinLand, 30, static_cast<int>(pin.x * 3) / 2);
            delivery.sweepLandCooldown = 10000;
        }
    }
    // Counts calls, not time. 10000 far outlasts the roughly 166 calls of a sweep at a tickStep of
    // 10.
    if (delivery.sweepLandCooldown > 0) delivery.sweepLandCooldown -= 1;
}

// Moves value towards bound by step; true once it has reached it (a value already at
// its bound has arrived too, so a command given at the end position never waits).
bool moveSetterPart(float& value, float step, float bound)
{
    // Clamping to bound makes the exact float comparison below reliable.
    if (value < bound) value = std::min(value + step, bound);
    else if (value > bound) value = std::max(value - step, bound);
    return value == bound;
}

// Carries out the setter's current order. Two sequences end in SetterIdle: SetPins, Rise for
// putting pins down, and Descend, Grip, Lift for picking the standing ones up. After a lift the
// setter stays up until the next order.
void setterStep(GameState& state, Audio&)
{
    PinsetterState& setter = state.pinsetter;
    const float step = kSetterRate * state.session.tickStep;
    auto& pins = state.lane.pins;
    switch (setter.setterState) {
    case SetterSetPins: { // the pins come down with the setter until they stand on the deck
        bool arrived = true;
        for (Pin& pin : pins) {
            if (pin.inPlay != 1 || !(pin.y > lane::kPinDeckY)) continue;
            pin.y -= step;
            if (pin.y < lane::kPinDeckY) pin.y = lane::kPinDeckY;
            else arrived = false;
        }
        // The pins decide the arrival, not the setter's own height. With no pin left above the
        // deck, the setter turns to rising on the first step.
        if (arrived) setter.setterState = SetterRise;
        moveSetterPart(setter.setterHeight, step, 0);
        break;
    }
    case SetterRise:
        if (moveSetterPart(setter.setterHeight, step, 30)) setter.setterState = SetterIdle;
        break;
    case SetterDescend:
        if (moveSetterPart(setter.setterHeight, step, 0)) setter.setterState = SetterGrip;
        break;
    case SetterGrip:
        for (Pin& pin : pins)
            if (isStanding(pin)) stillPin(pin);
        setter.setterState = SetterLift;
        break;
    case SetterLift: {
        // The setter or the first pin to reach the height ends the lift, so it also ends when no
        // pin is standing.
        bool arrived = moveSetterPart(setter.setterHeight, step, kKeptPinsHeight);
        for (Pin& pin : pins) {
            if (!isStanding(pin) || !(pin.y < kKeptPinsHeight)) continue;
            pin.y += step;
            if (pin.y >= kKeptPinsHeight) {
                pin.y = kKeptPinsHeight;
                arrived = true;
            }
        }
        if (arrived) setter.setterState = SetterIdle;
        break;
    }
    default:
        break;
    }
}

void turnReturnWheel(GameState& state)
{
    float& angle = state.pinsetter.returnWheelAngle;
    angle += 0.25f * state.session.tickStep;
    // One subtraction is enough while a step adds less than a full turn, that is, with tickStep
    // below 1440.
    if (angle > 360) angle -= 360;
}

// First lifts the ball from -180 to just above 0, about 120 steps at a tickStep of 10, then rolls
// it to the end stop at 68. In BallReturnWaiting nothing moves until restartBallReturn.
void ballReturnStep(GameState& state, Audio& audio)
{
    PinsetterState& r = state.pinsetter;
    int16_t& stage = state.delivery.ballReturnStage;
    const float s = state.session.tickStep;
    if (stage == BallReturnLifting) {
        if (r.ballReturnSpitPlayed == 0) {
            r.ballReturnSpitPlayed = 1;
            audio.playSound(SoundBallReturnSpit, -1, 75);
        }
        r.ballReturnLift += 0.15f * s;
        r.ballReturnSpin += r.ballReturnVelocity * s;
        if (r.ballReturnLift > 0) {
            stage = BallReturnRolling;
            r.ballReturnRoll = 0;
            r.ballReturnVelocity = -1;
            r.ballReturnDirection = 1;
        }
    } else if (stage == BallReturnRolling) {
        const float v = r.ballReturnVelocity + 0.00125f * s;
        // Roll uses the speed with a separate direction, while spin uses the signed velocity.
        // Starting at velocity -1 and direction 1, the ball therefore rolls forward while spinning
        // backwards, slows to a halt, then speeds up with the spin reversed.
        r.ballReturnRoll += std::fabs(r.ballReturnVelocity) * 0.05f * r.ballReturnDirection * s;
        r.ballReturnSpin += r.ballReturnVelocity * s;
        if (v > 0) r.ballReturnDirection = 1;
        r.ballReturnVelocity = std::min(v, 1.0f);
        // The end stop throws the ball back with 0.6 of its speed until it stays.
        if (r.ballReturnRoll > 68) {
            r.ballReturnVelocity *= -0.6f;
            // Arriving at speed 1, the ball leaves at -0.6, returns at about 0.6 and leaves at
            // -0.36, then returns and would leave at about -0.216. That is above -0.25, so the
            // third hit ends the rolling. Each hit clicks, the last included.
            if (r.ballReturnVelocity > -0.25f) stage = BallReturnWaiting;
            r.ballReturnRoll = 68;
            r.ballReturnDirection = -1;
            audio.playSound(SoundBallReturnClick, 50, 75);
        }
    }
}
