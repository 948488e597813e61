#pragma once
#include <cstdint>

// The tick's own counters and animations.
struct TickState {
    int32_t tickCount = 0; // ticks since the last new-game reset
};
