#pragma once
#include <cstdint>

#include "game/view_states.h"

struct GameState;
struct ScoreSheet;
struct HighScoreTable;
class Audio;

// The panel that springs in over the lane when a delivery's result is known, and the
// sting with it. It only shows: nothing in the game waits for it.
struct CelebrationState {
    int16_t kind = CelebrationNone; // a CelebrationKind
    int32_t startTick = 0;          // TickState::tickCount when it began
    int16_t player = 0;             // whose moment: the bowler, at game over the winner
    int16_t total = -1;             // the final total, for CelebrationGameOver
    int16_t newHighScore = 0;       // that total goes into the high-score table
};

// What the sheet's latest delivery earns: TURKEY for the third strike in a row (the
// fourth and later are STRIKE again, so the turkey stays the one to chase), STRIKE,
// SPARE (a converted split too), SPLIT for a split leave, GUTTER when the ball took no
// pins; nothing for any other count or an empty sheet.
int16_t deliveryCelebration(const ScoreSheet& sheet);

// The moment for the delivery just recorded: spare practice celebrates only a made
// spare; the game's last delivery gives way to the final total (the winner's, with
// several players), with whether it will rank in the high-score table.
CelebrationState celebrationFor(const GameState& state);

// At the start of the reaction: the moment begins now and its sting plays once.
void beginCelebration(GameState& state, Audio& audio);

// The moment's kind while its panel shows, None once the two seconds are over (and
// before a new game's first one).
int16_t shownCelebration(const GameState& state);
// Ticks since the moment began.
int32_t celebrationAge(const GameState& state);
