#pragma once
#include <cstdint>

#include "base/random.h"
#include "physics/lane_state.h"

// Sets the pin-physics factors of the start-up: per-millisecond rates raised to the
// tick step by repeated multiplication.
void initPhysicsConstants(LaneState& lane, int tickStep);

// Puts all ten pins on their spots at the given centre height. A fresh rack (asked
// for, or all ten down) stands every pin with a new turn; otherwise the pins that were
// down stay out of play and the standing ones go back upright onto their own spots.
// A fresh rack's pins are each turned by a draw from the generator.
void placePins(LaneState& lane, RandomGenerator& random, float height, int16_t freshRack);
// Sphere centres from each pin's orientation and lying lift.
void updateSphereCentres(LaneState& lane);
void updateSphereCentres(Pin& pin);
// In play and tilted less than 7.5 degrees both ways.
bool isStanding(const Pin& pin);
int16_t countPinsDown(const LaneState& lane);
// The ball centre's path over the lane edge into a gutter: a quarter circle of
// radius 4 that sinks a little as it goes.
void buildGutterPath(LaneState& lane);
// The ball back at rest behind the foul line, present and not yet released.
void resetBall(BallState& ball);
