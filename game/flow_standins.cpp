/*
 * Sets the few flags that the delivery cycle and the screen changes rely on from the menus, the
 * high scores and the replays; the functions with empty bodies leave the state as it is.
 */
#include "game/flow_standins.h"

#include "game/flow_steps.h"
#include "game/game_state.h"

void updateTitleMenus(GameState&) {}
void titleMenuClick(GameState&, Audio&) {}

void insertHighScore(GameState& state)
{
    state.tick.fadeOutRequested = 1;
    openHighScoresPage(state);
    // returnToTitle reads this flag before enterTitle closes the pages, then opens the high-score
    // page again.
    state.screen.highScoresOpen = 1;
    state.screen.mainMenuSlide = -1;
    state.screen.newHighScoreIndex = -1;
}

void openHighScoresPage(GameState& state) { state.screen.pageSlide = 1; }
void resetMainMenu(GameState& state) { state.screen.mainMenuSlide = 1; }

void saveShots(GameState&) {}
void loadShotAndReplayPins(GameState&) {}
void loadShotAndReplayThrow(GameState&) {}
void replayPinsShot(GameState&) {}
void replayThrowShot(GameState&) {}
void startPendingReplay(GameState& state) { state.shots.replayRequest = 0; }
void restoreAfterReplay(GameState& state) { state.shots.replayBackupHeld = 0; }
void invalidateShots(GameState& state)
{
    state.shots.shotAtPinsValid = 0;
    state.shots.shotAtThrowValid = 0;
}
void takeShotAtPins(GameState&) {}
void takeShotAtThrow(GameState&) {}
