// The game camera and the scoreboard slide: steps a and b of the periodic block.
#include <algorithm>

#include "game/camera.h"
#include "game/game_state.h"

namespace {
// Moves value towards target by at most step, never past it.
float approach(float value, float target, float step)
{
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}
} // namespace

void slideScoreboard(GameState& state)
{
    CameraMotion& motion = state.cameraMotion;
    const float step = 0.25f * state.session.tickStep;
    if (motion.scoreboardShown) {
        if (motion.scoreboardSlide > 0) motion.scoreboardSlide = std::max(motion.scoreboardSlide - step, 0.0f);
    } else if (motion.scoreboardSlide < 100) {
        motion.scoreboardSlide = std::min(motion.scoreboardSlide + step, 100.0f);
    }
    motion.scoreboardShown = state.camera.cameraZ < -370 ? 1 : 0;
}

void updateCameraTargets(GameState& state)
{
    CameraState& camera = state.camera;
    const BallState& ball = state.lane.ball;
    const float s = state.session.tickStep;
    const int32_t counter = state.delivery.settleCounter;
    // The first steps after the back-wall hit keep the view on the deck.
    const int32_t deckView = 2000 / state.session.tickStep;

    if (ball.ballZ > 200) {
        camera.cameraTargetX = ball.ballX;
        if (state.throwing.ballInHand == 1) camera.cameraX = ball.ballX;
    } else {
        camera.cameraTargetX = 0;
    }

    camera.cameraTargetY = ball.ballZ <= 741 && counter <= deckView ? 0.0f : -15.0f;

    const float home = -(state.throwing.bowlerZ + 15);
    if (ball.ballReturnProgress == BallOnLane) {
        camera.cameraTargetZ = ball.ballZ > 5 ? -(ball.ballZ + 15) : -20.0f;
    } else if (counter > deckView) {
        camera.cameraTargetZ = home;
    } else if (counter > 0) {
        // Creeps back, faster each pass; the pace is kept for the rest of the run.
        float& pullback = state.cameraMotion.cameraPullback;
        pullback = std::max(pullback - 0.000125f * s, -0.5f * s);
        camera.cameraTargetZ = std::max(camera.cameraTargetZ + pullback, home);
    }
}

void easeCamera(GameState& state)
{
    CameraState& camera = state.camera;
    const float s = state.session.tickStep;
    camera.cameraX = approach(camera.cameraX, camera.cameraTargetX, 0.1f * s);
    camera.cameraY = approach(camera.cameraY, camera.cameraTargetY, 0.015f * s);
    // Towards the pins the camera keeps pace with the ball; back to the bowler it glides.
    if (camera.cameraZ < camera.cameraTargetZ) {
        camera.cameraZ = std::min(camera.cameraZ + s * state.lane.ball.ballForwardSpeed, camera.cameraTargetZ);
    } else if (camera.cameraZ > camera.cameraTargetZ) {
        camera.cameraZ = std::max(camera.cameraZ - 0.25f * s, camera.cameraTargetZ);
    }
}
