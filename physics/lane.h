#pragma once
#include <cstdint>

struct GameState;
struct Assets;
struct Pin;
struct PhysicsConstants;

// Sets the pin-physics factors of the start-up: per-millisecond rates raised to the
// tick step by repeated multiplication.
void initPhysicsConstants(GameState& state);

// Puts all ten pins on their spots at the given centre height. A fresh rack (asked
// for, or all ten down) stands every pin with a new turn; otherwise the pins that were
// down stay out of play and the standing ones go back upright onto their own spots.
void placePins(GameState& state, float height, int16_t freshRack);
// Sphere centres from each pin's orientation and lying lift.
void updateSphereCentres(GameState& state);
void updateSphereCentres(Pin& pin);
// In play and tilted less than 7.5 degrees both ways.
bool isStanding(const GameState& state, int pinIndex);
bool isStanding(const Pin& pin);
int16_t countPinsDown(const GameState& state);
// The ball centre's path over the lane edge into a gutter: a quarter circle of
// radius 4 that sinks a little as it goes.
void buildGutterPath(GameState& state);
// Ball, bowler, camera and the per-delivery flags ready for the next delivery; the
// pins are left as they are.
void prepareLane(GameState& state, Assets& assets);
