#include "physics/ball.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/game_state.h"
#include "game/shot_replay.h"

namespace {
constexpr int kDefaultVolume = -1;

int ballPan(float x) { return 3 * static_cast<int>(x); }

void landOnLane(BallState& ball, float s, Audio& audio)
{
    ball.ballLift -= 0.075f * s;
    if (ball.ballLift < 0) {
        ball.ballLift = 0;
        audio.playSound(SoundRolling, kDefaultVolume, ballPan(ball.ballX));
        audio.playSound(SoundStartRolling, kDefaultVolume, ballPan(ball.ballX));
    }
}

void rollOnLane(BallState& ball, float s)
{
    // Above the foul line a released ball keeps its x.
    if (!(ball.ballZ < lane::kFoulLine)) return;
    if (ball.ballLift == 0) {
        ball.ballForwardSpeed += ball.ballForwardSpin * 0.001f * s;
        ball.ballLateralVelocity += s * (hookFactor(ball.ballZ) * 0.8f * (ball.ballSideSpin * 0.001f));
    }
    ball.ballX -= 0.25f * ball.ballLateralVelocity;
}

void rollIntoGutter(BallState& ball, float s)
{
    ball.gutterPosition += 0.5f * s;
    if (ball.gutterPosition > 89) {
        ball.gutterPosition = 89;
        ball.ballForwardSpin += std::fabs(ball.ballSideSpin);
        ball.ballSideSpin = 0;
    }
}

void enterGutter(BallState& ball, int16_t side, Audio& audio)
{
    ball.gutterSide = side;
    audio.playSound(SoundRollingGutter, kDefaultVolume, side == 1 ? 63 : -63);
    audio.playSound(SoundStartRolling, kDefaultVolume, ballPan(ball.ballX));
}

void clampToLaneEdges(BallState& ball, Audio& audio)
{
    const bool canDropIn = ball.ballLift == 0 && ball.ballZ < lane::kFoulLine;
    if (ball.ballX > lane::kEdgeX) {
        ball.ballX = lane::kEdgeX;
        if (canDropIn) enterGutter(ball, 1, audio);
    }
    if (ball.ballX < -lane::kEdgeX) {
        ball.ballX = -lane::kEdgeX;
        if (canDropIn) enterGutter(ball, 2, audio);
    }
}

void hitBackWall(GameState& state, Audio& audio)
{
    BallState& ball = state.lane.ball;
    ball.ballZ = -60;
    ball.ballAtBackWall = 1;
    state.delivery.settleCounter = 1;
    ball.ballForwardSpeed *= -0.25f;
    audio.stopSound(SoundRolling);
    audio.stopSound(SoundRollingGutter);
    audio.playSound(SoundBackWall, kDefaultVolume, ballPan(ball.ballX));
}

void stepBallReturn(BallState& ball, float s)
{
    switch (ball.ballReturnProgress) {
    case 1: // dropping into the pit
        ball.ballY -= ball.ballDropSpeed;
        ball.ballDropSpeed = std::min(ball.ballDropSpeed + 0.0003f * s, 0.05f * s);
        if (ball.ballY < -10) {
            ball.ballY = -10;
            ball.ballReturnProgress = 2;
            ball.ballSideSpin = 0;
            ball.ballForwardSpin = 0;
        }
        break;
    case 2: // carried to the side
        rotate(ball.ballOrientation, 0, 0, -0.25f * s);
        ball.ballX += 0.025f * s;
        if (ball.ballX > 34.5f) {
            ball.ballX = 34.5f;
            ball.ballSideSpin = 0;
            ball.ballForwardSpin = 0;
            ball.ballLateralVelocity = 0;
            ball.ballForwardSpeed = 0;
            ball.ballReturnProgress = 3;
        }
        break;
    case 3: // lifted
        rotate(ball.ballOrientation, 0.5f * s, 0, 0);
        ball.ballY += 0.04f * s;
        if (ball.ballY > 40) {
            ball.ballReturnProgress = 4;
            ball.ballZ = -42;
            ball.ballSideSpin = 0;
            ball.ballForwardSpin = -0.5f;
        }
        break;
    case 4: // carried back and lowered
        rotate(ball.ballOrientation, 0.5f * s, 0, 0);
        ball.ballY -= 0.05f * s;
        if (ball.ballY < -10) ball.ballReturnProgress = 5;
        break;
    default:
        break;
    }
}
} // namespace

float hookFactor(float z) { return std::clamp((590 - (z - 60)) * 0.0016949152f, 0.0f, 1.0f); }

Vec3 ballVisibleCentre(const GameState& state)
{
    const BallState& ball = state.lane.ball;
    if (ball.gutterSide != 1 && ball.gutterSide != 2) return {ball.ballX, ball.ballY, ball.ballZ};
    const GutterStep& step = state.lane.gutterPath[static_cast<size_t>(ball.gutterPosition)];
    const double outwards = ball.gutterSide == 1 ? -step.lateral : step.lateral;
    return {static_cast<float>(ball.ballX + outwards), static_cast<float>(ball.ballY + step.height - 4), ball.ballZ};
}

void moveBall(GameState& state, Audio& audio)
{
    BallState& ball = state.lane.ball;
    const float s = state.shell.tickStep;
    const bool released = ball.ballReleased != 0;

    // In the hand: the mouse-driven positioning moves the ball sideways, damped.
    if (ball.ballZ > lane::kFoulLine && !released) {
        const float damping = 1 - 0.005f * s;
        ball.ballLateralVelocity *= damping;
        ball.ballForwardSpeed *= damping;
        ball.ballX -= 0.25f * ball.ballLateralVelocity;
    }
    const float spinDecay = 1 - 0.0001f * s;
    ball.ballSideSpin *= spinDecay;
    ball.ballForwardSpin *= spinDecay;

    if (state.delivery.ballPhysicsOn == 1) {
        if (released && ball.ballLift != 0) landOnLane(ball, s, audio);
        if (ball.gutterSide == 0 && ball.ballAtBackWall == 0 && ball.ballReturnProgress == 0) {
            rollOnLane(ball, s);
        } else if (ball.gutterSide != 0 || ball.ballAtBackWall != 0) {
            rollIntoGutter(ball, s);
        }
        if (ball.ballAtBackWall == 0) ball.ballZ -= 0.25f * ball.ballForwardSpeed;
        if (ball.ballZ < lane::kShotLine && state.delivery.pinShotTaken == 0) {
            takeShotAtPins(state);
            state.delivery.pinShotTaken = 1;
        }
        if (ball.ballReleased == 1) rotate(ball.ballOrientation, -ball.ballForwardSpin, 0, 3 * ball.ballSideSpin);
    }

    if (ball.gutterSide == 0 && ball.ballReturnProgress == 0) clampToLaneEdges(ball, audio);
    if (state.delivery.fetchingBall == 1) ball.ballX = 28; // on the ball return
    if (state.throwing.throwStarted == 0 && ball.ballReleased == 0) state.throwing.bowlerX = ball.ballX - 10;
    if (ball.ballZ < lane::kHeldBallMinZ && ball.ballReleased == 0) ball.ballZ = lane::kHeldBallMinZ;
    if (ball.ballZ < lane::kBallPitZ && ball.ballReturnProgress == 0) ball.ballReturnProgress = 1;
    if (ball.ballZ > lane::kBallRestZ) ball.ballZ = lane::kBallRestZ;
    if (ball.ballZ - lane::kBallRadius < lane::kBackWallZ) hitBackWall(state, audio);
    stepBallReturn(ball, s);
}
