#include "game/flow.h"

#include "game/game_state.h"

void enterTitle(GameState& state) { state.shell.f1KeyLatch = 0; }
void newGame(GameState& state) { state.tick.tickCount = 0; }
