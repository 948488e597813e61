#include "game/tick.h"

#include "game/game_state.h"

void simulationTick(GameState& state, Assets&, Audio&)
{
    state.tick.tickCount += 1;
}
