#pragma once
#include <cstdint>

#include "game/view_states.h"

struct GameState;
struct Assets;
class Audio;

// The three meters of a throw, the values they commit, and the bowler's run-up.
struct ThrowState {
    int16_t throwPhase = ThrowPositioning; // a ThrowPhase
    float aimX = -21;       // -21..21, the aim target across the lane
    float aimZ = 589.15f;   // 565 + 1.15 * |aimX|
    int16_t aimRising = 1;
    float power = 0; // 0..1
    int16_t powerRising = 1;
    float spin = 0; // degrees, -45..90
    int16_t spinFalling = 1;
    float aimAngle = 0; // degrees from the ball to the aim target, written by the renderer

    int16_t throwStarted = 0;
    float approachSpeed = 0; // lane units per physics step
    int16_t stepCount = 0;   // footsteps played in this run-up
    float bowlerX = 0;       // follows the ball's x - 10 until the throw
    float bowlerZ = 929;
    int16_t ballInHand = 0;
    int16_t showCollisionSpheres = 0;
};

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
