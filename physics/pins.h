#pragma once

#include "physics/step.h"

// Sliding with damping, the deck's side walls, the back wall, the pit edge and the
// drop into the pit, for all ten pins in index order, in play or not.
void movePins(LaneState& lane, int tickStep, StepEvents& events);
// Tilt rates grow each step until a tilt reaches +-90 and the pin lies flat.
void topplePins(LaneState& lane, StepEvents& events);
// The per-pin sound timers, once per step after the collision tests.
void advancePinTimers(LaneState& lane);
