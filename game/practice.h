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

// Stands exactly the leave's pins upright on their spots, as a fresh rack would stand
// them (each turned by a draw from the generator); the other pins are out of play.
void setPracticeLeave(LaneState& lane, RandomGenerator& random, uint16_t pins);

struct PracticeTally {
    int32_t made = 0;
    int32_t missed = 0;
};

// One throw at the leave ended with these pins standing: made when none stand.
void countPracticeThrow(PracticeTally& tally, uint16_t standingAfter);
