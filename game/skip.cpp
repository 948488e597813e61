#include "game/skip.h"

#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/scoring.h"

namespace {
bool ballAtPins(const GameState& state)
{
    const DeliveryState& delivery = state.delivery;
    return state.lane.ball.ballReleased != 0 && (delivery.pinShotTaken != 0 || delivery.settleCounter > 0);
}

bool gameRunsWithoutFade(const GameState& state)
{
    return state.delivery.onTitle == 0 && state.delivery.gameComplete == 0 && state.tick.fadeAlpha == 0 &&
           state.tick.fadeOutRequested == 0;
}

bool clickOrSpace(const InputState& input) { return input.leftButtonClicked != 0 || input.keyPresses[VkSpace] != 0; }

// As the game would have taken them, so none acts later: the click edge, the counted
// Space presses, and Space's latch set while it is held (else a held Space would still
// act once as the next-tune key).
void consumeSkipInput(GameState& state)
{
    InputState& input = state.input;
    input.leftButtonClicked = 0;
    input.keyPresses[VkSpace] = 0;
    state.controls.keyLatches[VkSpace] = input.keys[VkSpace] != 0 ? 1 : 0;
}
} // namespace

bool skipAllowed(const GameState& state) { return gameRunsWithoutFade(state) && ballAtPins(state); }

bool takeSkipInput(GameState& state)
{
    // The skip button means nothing else: a press outside the window is dropped, not kept for it.
    const bool skipButton = state.input.skipButtonPresses != 0;
    state.input.skipButtonPresses = 0;
    if (!skipAllowed(state) || !(skipButton || clickOrSpace(state.input))) return false;
    consumeSkipInput(state);
    if (skipRunning(state)) return true;
    state.skip.requested = 1;
    state.skip.endsAtReaction = state.delivery.reactionState == ReactionNone ? 1 : 0;
    return true;
}

bool skipRunning(const GameState& state)
{
    const SkipState& skip = state.skip;
    if (skip.requested == 0 || !skipAllowed(state)) return false;
    return !(skip.endsAtReaction != 0 && state.delivery.reactionState != ReactionNone);
}

void endSkipWhenOver(GameState& state)
{
    if (state.skip.requested == 0 || skipRunning(state)) return;
    state.skip = SkipState{};
}

void voiceReactionAsIfDrawn(GameState& state, Assets& assets, Audio& audio)
{
    if (isReaction(bowlerModelShown(bowlerSceneOf(state)))) playReactionVoiceLine(state, assets, audio);
}
