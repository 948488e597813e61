#pragma once
#include <array>
#include <cstdint>

// The menu cursor, the keyboard's latches and repeat counters, and the display
// toggles the keys switch.
struct ControlState {
    float cursorX = 10; // -13.75..13.25 screen units
    float cursorY = -8; // -9.5..10.25
    // Per virtual-key code: the key was down at the last tick, so it does not act again.
    std::array<uint8_t, 256> keyLatches{};
    int16_t upRepeat = 0; // 0..250 ticks since Up last acted while held
    int16_t downRepeat = 0;
    int16_t shiftHeld = 0;
    int16_t shadowMode = 1; // 0 none, 1 the bowler's projection, 2 and 3 blob styles
};
