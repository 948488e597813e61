#pragma once
#include <cstdint>

struct GameState;

// The camera eases towards its targets; the lane is seen from behind the bowler.
struct CameraState {
    float cameraX = 10;
    float cameraY = -15;
    float cameraZ = -929;
    float cameraTargetX = 10;
    float cameraTargetY = -15;
    float cameraTargetZ = -929;
};

// Camera values that outlive a delivery (preparing the lane resets only the camera's
// position and targets) and the scoreboard that slides in while the camera is near
// the bowler.
struct CameraMotion {
    float cameraPullback = 0; // per-pass drift of the z target back to the bowler; never reset
    float cameraPitch = 15;   // degrees of downward tilt
    float scoreboardSlide = 100; // 0 fully shown, 100 out of view
    int16_t scoreboardShown = 1; // the camera was near the bowler at the last pass
};

// The first two steps of the periodic block: the scoreboard slides in while the camera
// is near the bowler, the camera's targets follow the ball, and the camera eases
// towards them.
void slideScoreboard(GameState& state);
void updateCameraTargets(GameState& state);
void easeCamera(GameState& state);
