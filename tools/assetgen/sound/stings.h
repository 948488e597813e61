#pragma once
#include <vector>

#include "tools/assetgen/sound/effects.h"

// The celebrations' stings, in the order of the bank's sting slots: short tuned
// figures (under a second) that start at once and leave room for the voice line after
// them, mastered with headroom.
std::vector<Effect> makeStings();
