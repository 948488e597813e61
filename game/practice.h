#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/random.h"
#include "physics/lane.h"

// Spare practice: the player picks a leave, the pinsetter stands exactly those pins,
// and every throw at it counts as made (the deck cleared) or missed. Leaves are pin
// masks as the scoring reads them: bit n - 1 for pin n.

struct PracticeLeave {
    std::string name; // as the leave list shows it, e.g. "3-6-10"
    uint16_t pins = 0;
    bool split = false;
};

// The common spares first (the corner pins, single pins, the bucket and the other
// clusters), then every leave of the split table; no leave twice.
std::vector<PracticeLeave> practiceLeaves();

// "3-6-10": the standing pins' numbers in order, joined by dashes.
std::string leaveName(uint16_t pins);

// Stands exactly the leave's pins upright on their spots at the given centre height
// (the deck's, or the pinsetter's before it lowers them), as a fresh rack would stand
// them (each turned by a draw from the generator); the other pins are out of play.
void setPracticeLeave(LaneState& lane, RandomGenerator& random, uint16_t pins, float height = lane::kPinDeckY);

struct PracticeTally {
    int32_t made = 0;
    int32_t missed = 0;
};

// One throw at the leave ended with these pins standing: made when none stand.
void countPracticeThrow(PracticeTally& tally, uint16_t standingAfter);

// A practice session in place of a game: the same lane, bowler and cycle, but every
// throw is at the chosen leave, nothing goes on a score sheet, and the session never
// ends by itself (Escape goes back to the title, as from a game).
struct PracticeState {
    int16_t active = 0;
    uint16_t leave = 0;
    PracticeTally tally;
    // The last throw's result, for the HUD and the player's practice figures.
    int16_t lastMade = -1; // -1 none yet, 0 missed, 1 made
};

struct GameState;

// A new game's start (newGame) turned into practice at the leave: the rack the
// pinsetter is about to lower becomes the leave.
void beginPractice(GameState& state, uint16_t leave);
// In place of recording a delivery: the throw is counted (in the session's tally and
// the bowler's practice figures), the deck always cleared, and the leave set again by
// the next cycle.
void recordPracticeThrow(GameState& state);
// Back on the title, the session is over: nothing of it stays for the title or the
// next start to find.
void endPractice(GameState& state);
// The rack the full-clear cycle lowers: the leave in practice, else a fresh rack.
void setNextRack(GameState& state, float height);
