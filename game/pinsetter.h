#pragma once
#include <cstdint>

struct GameState;
struct Assets;
class Audio;

// End-of-delivery counter values: the two sweep cycles count up from these, and the
// finished cycle parks the counter here until the next delivery is prepared.
inline constexpr int32_t kKeepStandingCycle = 10000;
inline constexpr int32_t kFullClearCycle = 30000;
inline constexpr int32_t kCycleFinished = 50000;

// Height of a fresh rack as it is placed above the deck, and of kept pins put back.
inline constexpr float kFreshRackHeight = 37.5f;
inline constexpr float kKeptPinsHeight = 20;

// Declared with the other physics-step hooks in flow_steps.h: sweepCycleStep (the
// end-of-delivery counter with both sweep cycles) and setterStep.

// The sweeper bar shoves every reached pin ahead of it: mode 0 every pin in play,
// mode 1 only the pins that are not standing.
void sweepPins(GameState& state, int mode, Audio& audio);
// The ball's ride back on the return, once per tick in a game while nothing fades.
void ballReturnStep(GameState& state, Audio& audio);
// The return wheel turns on every screen.
void turnReturnWheel(GameState& state);
// The ball-return animation back at its start, for the next ball to come back.
void restartBallReturn(GameState& state);
