#pragma once
#include <cstdint>

// Camera values that outlive a delivery (preparing the lane resets only the camera's
// position and targets) and the scoreboard that slides in while the camera is near
// the bowler.
struct CameraMotion {
    float cameraPullback = 0; // per-pass drift of the z target back to the bowler; never reset
    float cameraPitch = 15;   // degrees of downward tilt
    float scoreboardSlide = 100; // 0 fully shown, 100 out of view
    int16_t scoreboardShown = 1; // the camera was near the bowler at the last pass
};
