#pragma once
#include <cstdint>

#include "physics/ball.h"

enum class Axis { X, Z };

// (ra + rb) - |a - b| while the spheres overlap, else 0 (touching is not overlapping).
float sphereOverlap(const Vec3& a, float ra, const Vec3& b, float rb);
// 1..4 for the first of the largest positive values, 0 if none is positive.
int16_t deepestSphere(float d1, float d2, float d3, float d4);
// One end of the pin's body along x or z, measured at sphere k: sphere 0 gives the
// base end and sphere 3 the head end.
float pinExtent(const Pin& pin, int sphere, Axis axis);
// How far across or along the lane any sphere centre lies from the base point (at
// most 13.7, lying flat).
float horizontalReach(const Pin& pin);
// No sphere of one pin can touch one of the other's: none of their sixteen sphere
// pairs overlaps, so leaving the pair out changes nothing. The margin covers the
// rounding of the absolute centres.
bool outOfReach(const Pin& a, float reachA, const Pin& b, float reachB);
// Absolute sphere centres: the ball test ignores the pin's height (its base is on the
// lane), the pin-pin test adds it.
Vec3 sphereCentreForBall(const Pin& pin, int sphere);
Vec3 sphereCentreForPins(const Pin& pin, int sphere);

// The ball against every pin in play, in index order.
void ballStrikesPins(LaneState& lane, StepEvents& events);
// The ball's response on pin i struck at the sphere with this centre and radius:
// both pushed apart by the overlap, the pin given a share of the striking speed along
// the line between them and set tipping when struck low.
void ballHitsPin(LaneState& lane, int pinIndex, const Vec3& sphereCentre, float radius, double speed);
// One ordered pair: separates the two pins by their deepest overlap and re-aims both;
// a pin set moving fast enough starts tipping at a rate scaled by the tick step.
void pinsCollide(LaneState& lane, int a, int b, int tickStep, StepEvents& events);
