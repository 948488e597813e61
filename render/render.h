#pragma once

struct GameState;
struct Assets;

// Draws one frame from a copy of the game state. Returns false to end the main loop.
bool renderFrame(const GameState& frame, Assets& assets);
