#include "game/flow.h"

#include "game/game_state.h"
#include "physics/lane.h"

void enterTitle(GameState& state) { state.shell.f1KeyLatch = 0; }
void newGame(GameState& state)
{
    buildGutterPath(state);
    state.tick.tickCount = 0;
    state.tick.physicsPeriod = 1;
}
