#pragma once
#include <cstdint>

// The pinsetter and the sweeper bar over the deck, and the ball's ride back on the
// ball return. Heights of 30 are raised out of sight.
struct PinsetterState {
    int16_t setterState = 1;  // 0 idle, 1 set pins down, 2 rise, 3 descend, 4 grip, 5 lift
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
