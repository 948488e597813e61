#pragma once
#include <cstdint>

struct GameState;

// The last recorded delivery's leave, for the HUD's pin diagram: the pins it was
// thrown at, the pins still standing when it was recorded, and whether the score sheet
// marked it a split. Masks are bit n - 1 for pin n, as the scoring reads them.
struct LeaveState {
    int16_t recorded = 0; // this game has a recorded delivery
    uint16_t thrownAt = 0;
    uint16_t standing = 0;
    int16_t split = 0;
    int16_t player = 0; // who bowled it: the diagram is his alone
};

// The delivery being recorded left the lane's standing pins; `split` is its mark's flag.
void keepLeave(GameState& state, bool split);
// From the moment the delivery is recorded until the next ball leaves the hand, or
// until the turn passes to another player.
bool leaveShown(const GameState& state);
// The pins knocked down by the delivery itself, not those gone before it.
inline uint16_t pinsFell(const LeaveState& leave) { return static_cast<uint16_t>(leave.thrownAt & ~leave.standing); }
