#include "game/flow_steps.h"

#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/menus.h"
#include "game/shot_replay.h"
#include "shell/assets.h"

// Until the state machine is written: the title menus, Escape on the title, the shot
// keys, the title and game-over clicks, and a pending replay.
void gameLogicTick(GameState& state, Assets& assets, Audio& audio)
{
    const bool onTitle = state.delivery.onTitle != 0;
    if (onTitle) updateTitleMenus(state);
    uint8_t& escapeLatch = state.controls.keyLatches[VkEscape];
    const bool escape = state.input.keys[VkEscape] != 0;
    if (escape && escapeLatch == 0 && onTitle) titleEscape(state);
    escapeLatch = escape ? 1 : 0;
    handleShotKeys(state, assets, audio);
    if (state.input.leftButtonClicked) {
        if (onTitle) handleTitleClick(state, audio, assets.ballCount);
        else if (state.delivery.gameComplete) insertHighScore(state);
    }
    state.input.leftButtonClicked = 0;
    state.input.rightButtonClicked = 0;
    serveReplayRequest(state, assets, audio);
}
void slideScoreboard(GameState&) {}
void updateCameraTargets(GameState&) {}
void easeCamera(GameState&) {}
void triggerReaction(GameState&, Assets&, Audio&) {}
void setterStep(GameState&, Audio&) {}
void recordDelivery(GameState&, Audio&) {}

int settleStepsUntilRecorded(const GameState& state) { return 2800 / state.shell.tickStep; }

void sweepCycleStep(GameState& state, Assets&, Audio& audio)
{
    int32_t& counter = state.delivery.settleCounter;
    if (counter > 0) counter += 1;
    if (counter == settleStepsUntilRecorded(state)) recordDelivery(state, audio);
}
