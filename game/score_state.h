#pragma once
#include <array>
#include <cstdint>

#include "game/user_files.h"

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
