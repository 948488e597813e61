#pragma once
#include <cstdint>

struct GameState;
struct Assets;
class Audio;

// The bowler's animation frame at which the ball leaves the hand.
inline constexpr int16_t kReleaseFrame = 44;

// The aim target's lane position for its x: 565 at the centre, 589.15 at the edges.
float aimZFor(float aimX);
// The direction from the ball to the aim target in degrees, as the power meter shows it.
float aimAngleFor(float ballX, float aimX, float aimZ);

// Release values from the stopped meters, then the run-up starts: the ball crosses
// the aim target's x when it reaches the target's z, and the spin meter plus the aim
// angle set the hook.
void commitThrow(GameState& state, Assets& assets);
// The spin-phase click once the last step no longer simulated: commits the throw and
// switches the ball and pin simulation on.
void releaseThrowClick(GameState& state, Assets& assets);
// The run-up at the start of a physics step, at the bowler's frame f: footsteps, the
// bowler's speed, the ball carried along until frame 44 lets it go.
void runApproach(GameState& state, int16_t frame, Audio& audio);
// At the end of every physics step.
void updateBallInHand(GameState& state, int16_t frame);
