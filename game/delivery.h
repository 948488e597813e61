#pragma once
#include <array>
#include <cstdint>

#include "game/view_states.h"

// DeliveryState::sweepStep in each sweep cycle. Both start at the first step, and
// each step, once done, moves on to the next one.
inline constexpr int16_t kFirstSweepStep = 1;

// The full-clear cycle's steps, in order (see fullClearStep).
enum FullClearStep : int16_t {
    FullClearDownOverPins = kFirstSweepStep,
    FullClearBehindPins = 2,
    FullClearDownToDeck = 3,
    FullClearIntoPit = 4,
    FullClearBackToRest = 5,
    FullClearSetRack = 6,
    FullClearRaise = 7,
    FullClearAwaitSetter = 8,
};

// The keep-standing cycle's steps, in order (see keepStandingStep).
enum KeepStandingStep : int16_t {
    KeepStandingLiftPins = kFirstSweepStep,
    KeepStandingAwaitLift = 2,
    KeepStandingDownOverPins = 3,
    KeepStandingBehindPins = 4,
    KeepStandingDownToDeck = 5,
    KeepStandingIntoPit = 6,
    KeepStandingBackToRest = 7,
    KeepStandingSetPinsBack = 8,
    KeepStandingRaise = 9,
    KeepStandingAwaitSetter = 10,
};

// Where the game and the current delivery stand: the screen, the delivery cycle, and
// the few values of the ball return, reaction, sweep cycle and shot record that
// preparing the lane resets.
struct DeliveryState {
    int16_t onTitle = 1;
    int16_t fetchingBall = 0;  // the lane is ready and the ball still on the return
    int16_t fetchStarted = 0;  // the fetch animation runs
    uint8_t ballPhysicsOn = 0; // the ball and pin simulation runs
    uint8_t simulationRan = 0; // the last physics step simulated ball and pins
    int16_t gameComplete = 0;
    int16_t ballIndex = 0;

    // End-of-delivery counter: 0 idle; physics steps since the ball hit the back
    // wall; 10000.. and 30000.. the two sweep cycles; 50000 cycle finished.
    int32_t settleCounter = 0;
    int16_t sweepStep = kFirstSweepStep; // a FullClearStep or a KeepStandingStep
    int16_t sweepSoundStep = 0;
    std::array<int16_t, 10> sweptPins{};
    int16_t sweepLandCooldown = 0;

    int16_t ballReturnStage = BallReturnLifting; // a BallReturnStage
    int16_t reactionState = ReactionNone;
    int16_t pinShotTaken = 0; // the pins record of this delivery has been taken
};

struct GameState;
struct Assets;
class Audio;

// One unit of simulated time on the lane: the bowler's run-up, then (unless the run-up
// holds it back) the ball and pins, what they did routed to the sounds, the shot
// record and the end-of-delivery counter, and the pinsetter and sweep cycle.
void deliveryStep(GameState& state, Assets& assets, Audio& audio);
// Ball, bowler, camera and the per-delivery flags ready for the next delivery; the
// pins are left as they are.
void prepareDelivery(GameState& state, Assets& assets);
