#pragma once

// The camera eases towards its targets; the lane is seen from behind the bowler.
struct CameraState {
    float cameraX = 10;
    float cameraY = -15;
    float cameraZ = -929;
    float cameraTargetX = 10;
    float cameraTargetY = -15;
    float cameraTargetZ = -929;
};
