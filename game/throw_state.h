#pragma once
#include <cstdint>

// The three meters of a throw, the values they commit, and the bowler's run-up.
struct ThrowState {
    int16_t throwPhase = 0; // 0 positioning, 1 aiming, 2 power, 3 spin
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
