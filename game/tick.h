#pragma once
#include <cstdint>

#include "game/view_states.h"

struct GameState;
struct Assets;
class Audio;

// The tick's own counters and its three small animations: the title screen, the
// mouse-instruction hint and the screen fade. The screen starts black, fading in.
struct TickState {
    int32_t tickCount = 0;     // ticks since the last new-game reset
    int16_t physicsPeriod = 1; // the periodic block runs when tickCount % physicsPeriod == 0

    float fadeAlpha = 1.0f; // opacity of the black fade quad
    int16_t fadingIn = 1;
    int16_t fadeOutRequested = 0;
    int16_t fadeOutDone = 0; // the renderer performs the pending screen change

    float titleWobblePhase = 0; // radians
    float titleScroll = 0;      // 0..16, the tile spacing
    float titlePinAngle = 0;    // degrees

    int16_t hintState = HintNone; // a HintImage
    float hintClickPhase = 0;   // radians, 0..3pi/2
    float hintSwayPhase = 0;    // radians, 0..2pi
};

// One 4 ms step of the whole game: input and game logic, music, on the title screen
// its animation, in a game the periodic block (scoreboard, camera, reaction,
// pinsetter, fetch watch, physics) every physicsPeriod ticks and the hint animation;
// then the fade, and a skip that is over ends.
void simulationTick(GameState& state, Assets& assets, Audio& audio);

// The parts of the tick, in the order it runs them.
void advanceTitleAnimation(GameState& state);
void runPeriodicBlock(GameState& state, Assets& assets, Audio& audio);
void watchFetchAnimation(GameState& state, Assets& assets);
void advanceHint(GameState& state);
void advanceFade(GameState& state);
// The animations' game time moves on by the tick step with every physics step, so in
// slow motion they slow down with the physics and the run-up stays the same shot.
void advanceAnimationClock(const GameState& state, Assets& assets);
