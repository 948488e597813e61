/*
 * Steps a 32-bit state that wraps on overflow, so one seed replays one sequence.
 */
#include "base/random.h"

void seedRandom(RandomGenerator& generator, uint32_t value) { generator.randomSeed = value; }

int nextRandom(RandomGenerator& generator)
{
    generator.randomSeed = generator.randomSeed * 214013u + 2531011u;
    return static_cast<int>((generator.randomSeed >> 16) & 0x7fffu);
}

// A draw of 16384 with n = 6 gives 98304 >> 15 = 3.
int randomChoice(RandomGenerator& generator, int n) { return (nextRandom(generator) * n) >> 15; }
