#pragma once

struct GameState;
struct Assets;
class Audio;

// One 4 ms step of the whole game: input and game logic, music, the periodic block
// (camera, pinsetter, physics), the hint animation and the fade.
void simulationTick(GameState& state, Assets& assets, Audio& audio);
