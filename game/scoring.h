#pragma once
#include <cstdint>

struct GameState;
struct Assets;
class Audio;

// Pins a mark code counts for: the digit, 10 for a strike or a spare, 0 for a miss
// or a slot not bowled.
int16_t markPins(int16_t code);
// Pins of the next `count` bowled deliveries from slot `start` on (a spare counts 10
// minus the slot before it), or -1 while fewer than `count` have been bowled.
int16_t sumNextDeliveries(const GameState& state, int start, int count);
// Rebuilds the running frame totals and whether the tenth frame is complete; at the
// end of the game, whether the final total beats 150 chooses the last reaction.
void computeFrameTotals(GameState& state);
// The standing pins, bit n - 1 for pin n, equal one of the split table's rows.
bool isSplitLeave(uint16_t standingPins);
uint16_t standingPinsMask(const GameState& state);

// Declared with the other physics-step hooks in flow_steps.h:
// recordDelivery(state, audio), triggerReaction(state, assets, audio).

// The renderer's side of the reaction, once per frame while it draws the reaction
// model: when the animation reaches its cue frame, one voice line plays and
// reactionState becomes 2.
void playReactionVoiceLine(GameState& state, Assets& assets, Audio& audio);
