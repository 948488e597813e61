#pragma once

struct GameState;
struct Assets;
class Audio;

// One 4 ms step of the whole game: input and game logic, music, on the title screen
// its animation, in a game the periodic block (scoreboard, camera, reaction,
// pinsetter, fetch watch, physics) every physicsPeriod ticks and the hint animation;
// then the fade.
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
