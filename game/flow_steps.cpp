/*
 * Keeps the end-of-delivery counter running and hands the delivery to recordDelivery when the
 * counter reaches its limit.
 */
#include "game/flow_steps.h"

#include "game/game_state.h"

void gameLogicTick(GameState&, Assets&, Audio&) {}
void slideScoreboard(GameState&) {}
void updateCameraTargets(GameState&) {}
void easeCamera(GameState&) {}
void triggerReaction(GameState&, Assets&, Audio&) {}
void setterStep(GameState&, Audio&) {}
void recordDelivery(GameState&, Audio&) {}
void takeShotAtPins(GameState&) {}
void takeShotAtThrow(GameState&) {}

int settleStepsUntilRecorded(const GameState& state) { return 2800 / state.shell.tickStep; }

void sweepCycleStep(GameState& state, Assets&, Audio& audio)
{
    int32_t& counter = state.delivery.settleCounter;
    // Zero is idle and stays zero; at a tick step of 4, a counter set to 1 reaches 700 after 699
    // steps.
    if (counter > 0) counter += 1;
    if (counter == settleStepsUntilRecorded(state)) recordDelivery(state, audio);
}
