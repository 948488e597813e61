/*
 * Pins the random generator to exact values, to the same start with or without seed 1, and to
 * 32-bit wrap-around, so that seeded draws stay repeatable.
 */
#include "base/random.h"

#include <gtest/gtest.h>

namespace {
TEST(Random, SequenceFromSeedOne)
{
    RandomGenerator generator;
    seedRandom(generator, 1);
    // seed*214013+2531011 mod 2^32, bits 16..30.
    std::vector<int> draws;
    // The first state is 1 * 214013 + 2531011 = 2745024, and shifting it right by 16 gives 41.
    for (int i = 0; i < 6; ++i) draws.push_back(nextRandom(generator));
    EXPECT_EQ(draws, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST(Random, UnseededStartsLikeSeedOneAndChoicesStayInRange)
{
    RandomGenerator fresh;
    RandomGenerator seeded;
    seedRandom(seeded, 1);
    EXPECT_EQ(nextRandom(fresh), nextRandom(seeded));
    for (int i = 0; i < 10000; ++i) {
        int r = randomChoice(fresh, 7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
}

TEST(Random, WrapsModuloTwoToThe32)
{
    RandomGenerator generator;
    seedRandom(generator, 0xffffffffu);
    // Unsigned arithmetic wraps by itself: the seed acts as -1, so this is 2531011 - 214013 =
    // 2316998.
    uint32_t expected = 0xffffffffu * 214013u + 2531011u;
    EXPECT_EQ(nextRandom(generator), static_cast<int>((expected >> 16) & 0x7fff));
    EXPECT_EQ(generator.randomSeed, expected);
}
} // namespace
