#include "game/flow.h"

#include "game/game_state.h"
#include "game/menus.h"
#include "game/shot_replay.h"
#include "physics/lane.h"

void enterTitle(GameState& state)
{
    state.shell.f1KeyLatch = 0;
    resetTitleMenus(state);
    state.delivery.onTitle = 1;
}
void newGame(GameState& state)
{
    buildGutterPath(state);
    state.screen.newHighScoreIndex = -1;
    resetShotRecords(state);
    state.tick.tickCount = 0;
    state.tick.physicsPeriod = 1;
}
