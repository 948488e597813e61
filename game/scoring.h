#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "game/user_files.h"

struct GameState;
struct Assets;
class Audio;

// One game's score sheet. Marks: -1 not bowled, 0..9 pins, 10 strike, 11 spare,
// 12 miss. Split flags: 1 when the delivery left a split, else -1. Frame totals are
// running sums, -1 while a frame's score is not yet known.
struct ScoreSheet {
    std::array<int16_t, kDeliveries> marks = filled<kDeliveries>();
    std::array<int16_t, kDeliveries> splitFlags = filled<kDeliveries>();
    std::array<int16_t, kFrames> frameTotals = filled<kFrames>();
    // The last delivery cleared the deck; once the game is complete, the final total
    // is above 150. Chooses the bowler's reaction.
    int16_t ballCleared = 0;

    template <size_t N> static constexpr std::array<int16_t, N> filled()
    {
        std::array<int16_t, N> values{};
        values.fill(-1);
        return values;
    }
};

// Pins a mark code counts for: the digit, 10 for a strike or a spare, 0 for a miss
// or a slot not bowled.
int16_t markPins(int16_t code);
// Pins of the next `count` bowled deliveries from slot `start` on (a spare counts 10
// minus the slot before it), or -1 while fewer than `count` have been bowled.
int16_t sumNextDeliveries(const GameState& state, int start, int count);
// Rebuilds the running frame totals and whether the game is over (this sheet's tenth
// frame complete, and every other player's); once the sheet is complete, whether its
// final total beats 150 chooses the bowler's last reaction.
void computeFrameTotals(GameState& state);
// The standing pins, bit n - 1 for pin n, equal one of the split table's rows.
bool isSplitLeave(uint16_t standingPins);
// The split table itself, each leave as such a mask, in the order tested.
std::span<const uint16_t> splitLeaves();
uint16_t standingPinsMask(const GameState& state);

// The physics step's hooks once the ball has hit the back wall: the delivery goes on
// the score sheet when its settle time is up, and the bowler's reaction starts.
void recordDelivery(GameState& state, Audio& audio);
void triggerReaction(GameState& state, Assets& assets, Audio& audio);

// The renderer's side of the reaction, once per frame while it draws the reaction
// model: when the animation reaches its cue frame, one voice line plays and
// reactionState becomes ReactionVoiced.
void playReactionVoiceLine(GameState& state, Assets& assets, Audio& audio);
