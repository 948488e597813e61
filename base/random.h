#pragma once
#include <cstdint>

// The game's one pseudo-random generator: a linear congruential generator whose
// draws are 15-bit values (0..32767). A choice among n outcomes is (r * n) >> 15.
struct RandomGenerator {
    uint32_t randomSeed = 1;
};

void seedRandom(RandomGenerator& generator, uint32_t value);
int nextRandom(RandomGenerator& generator);

// (nextRandom * n) >> 15: a uniform choice of 0..n-1.
int randomChoice(RandomGenerator& generator, int n);
