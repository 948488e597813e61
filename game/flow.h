#pragma once

struct GameState;

// The title screen becomes the current screen.
void enterTitle(GameState& state);
// Resets the score sheet and the delivery cycle for a new game.
void newGame(GameState& state);
