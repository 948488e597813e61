#pragma once
#include <cstdint>

struct GameState;
struct Assets;
class Audio;

// The pinsetter's cycle: idle, then setting pins down, or rising, descending onto the
// standing pins, gripping them and lifting them out of the sweeper's way.
enum SetterState : int16_t {
    SetterIdle = 0,
    SetterSetPins = 1,
    SetterRise = 2,
    SetterDescend = 3,
    SetterGrip = 4,
    SetterLift = 5,
};

// The pinsetter and the sweeper bar over the deck, and the ball's ride back on the
// ball return. Heights of 30 are raised out of sight.
struct PinsetterState {
    int16_t setterState = SetterSetPins; // a SetterState
    float setterHeight = 30;  // above its lowest position
    float sweeperHeight = 30; // above the deck
    float sweeperZ = 20;      // rests in front of the head pin

    // The ball on the return: up around the wheel, then along the rack to the end stop.
    float ballReturnLift = -180; // degrees around the wheel, -180 -> 0
    float ballReturnRoll = 0;    // 0..68 along the rack
    float ballReturnVelocity = -1;
    float ballReturnDirection = 1;
    float ballReturnSpin = 0; // degrees, the ball's own turn
    int16_t ballReturnSpitPlayed = 0;
    float returnWheelAngle = 0; // degrees, turns on every screen
};

// End-of-delivery counter values: the two sweep cycles count up from these, and the
// finished cycle parks the counter here until the next delivery is prepared.
inline constexpr int32_t kKeepStandingCycle = 10000;
inline constexpr int32_t kFullClearCycle = 30000;
inline constexpr int32_t kCycleFinished = 50000;

// Height of a fresh rack as it is placed above the deck, and of kept pins put back.
inline constexpr float kFreshRackHeight = 37.5f;
inline constexpr float kKeptPinsHeight = 20;

// Advances the end-of-delivery counter, records the delivery when it is due, and runs
// the sweeper and pinsetter cycles.
void sweepCycleStep(GameState& state, Assets& assets, Audio& audio);
void setterStep(GameState& state, Audio& audio);
// Physics steps from the back-wall hit until the delivery is recorded (700 at 4 ms).
int settleStepsUntilRecorded(const GameState& state);

// The sweeper bar shoves every reached pin ahead of it: mode 0 every pin in play,
// mode 1 only the pins that are not standing.
void sweepPins(GameState& state, int mode, Audio& audio);
// The ball's ride back on the return, once per tick in a game while nothing fades.
void ballReturnStep(GameState& state, Audio& audio);
// The return wheel turns on every screen.
void turnReturnWheel(GameState& state);
// The ball-return animation back at its start, for the next ball to come back.
void restartBallReturn(GameState& state);
