#pragma once

#include "physics/step.h"

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// How strongly side spin bends the path at lane position z: 0 from z = 650 up the
// lane, rising linearly to 1 at z = 60.
float hookFactor(float z);
// The centre the ball is seen and struck at: its logical centre on the lane, or the
// point of the gutter path it has rolled down to.
Vec3 ballVisibleCentre(const LaneState& lane);
// One physics step of the ball: damping in the hand, the drop onto the lane, the roll
// and hook, lane edges and gutters, the back wall, and the trip back through the return.
// Reports the landing, a gutter, the back wall and the shot line into the result.
void moveBall(LaneState& lane, const StepInputs& inputs, StepResult& result);
