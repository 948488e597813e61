/*
 * Moves the ball through one physics step, from the hand down the lane or gutter, to the back wall
 * and through the return. moveBall drives the other steps over the one BallState in LaneState: the
 * gutter side, the back-wall flag and the return stage decide which of them run. Speeds and spins
 * are changed first, then the position, then the limits on it, and the return stage comes last.
 * Larger ballForwardSpeed carries the ball towards smaller z.
 */
#include "physics/ball.h"

#include <algorithm>
#include <cmath>

namespace {
void landOnLane(BallState& ball, float s, StepEvents& events)
{
    ball.ballLift -= 0.075f * s;
    if (ball.ballLift < 0) {
        ball.ballLift = 0;
        addEvent(events, {StepEventKind::BallLanded, ball.ballX});
    }
}

// Spin acts only once the ball touches the lane, but sideways drift goes on in the air. Positive
// lateral velocity moves the ball towards smaller x.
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
    // The position becomes an index into gutterPath in ballVisibleCentre, so it must not pass 89.
    // At the end side spin turns into forward spin; zeroing it keeps later steps from adding it
    // again.
    if (ball.gutterPosition > 89) {
        ball.gutterPosition = 89;
        ball.ballForwardSpin += std::fabs(ball.ballSideSpin);
        ball.ballSideSpin = 0;
    }
}

void enterGutter(BallState& ball, int16_t side, StepEvents& events)
{
    ball.gutterSide = side;
    addEvent(events, {StepEventKind::BallEnteredGutter, ball.ballX, side});
}

void clampToLaneEdges(BallState& ball, StepEvents& events)
{
    // A ball in the air or above the foul line is only held at the edge. Once gutterSide is set,
    // moveBall skips this check, so a gutter is entered and reported once.
    const bool canDropIn = ball.ballLift == 0 && ball.ballZ < lane::kFoulLine;
    if (ball.ballX > lane::kEdgeX) {
        ball.ballX = lane::kEdgeX;
        if (canDropIn) enterGutter(ball, 1, events);
    }
    if (ball.ballX < -lane::kEdgeX) {
        ball.ballX = -lane::kEdgeX;
        if (canDropIn) enterGutter(ball, 2, events);
    }
}

void hitBackWall(BallState& ball, StepEvents& events)
{
    ball.ballZ = -60;
    // This flag stops moveBall from advancing ballZ, so the reversed speed does not carry the ball
    // back up the lane.
    ball.ballAtBackWall = 1;
    ball.ballForwardSpeed *= -0.25f;
    addEvent(events, {StepEventKind::BallHitBackWall, ball.ballX});
}

void stepBallReturn(BallState& ball, float s)
{
    switch (ball.ballReturnProgress) {
    case BallIntoPit:
        ball.ballY -= ball.ballDropSpeed;
        // The fall speeds up to a limit: with s = 4 it gains 0.0012 a step, up to 0.2.
        ball.ballDropSpeed = std::min(ball.ballDropSpeed + 0.0003f * s, 0.05f * s);
        if (ball.ballY < -10) {
            ball.ballY = -10;
            ball.ballReturnProgress = BallToSide;
            ball.ballSideSpin = 0;
            ball.ballForwardSpin = 0;
        }
        break;
    case BallToSide:
        rotate(ball.ballOrientation, 0, 0, -0.25f * s);
        ball.ballX += 0.025f * s;
        if (ball.ballX > 34.5f) {
            ball.ballX = 34.5f;
            ball.ballSideSpin = 0;
            ball.ballForwardSpin = 0;
            ball.ballLateralVelocity = 0;
            ball.ballForwardSpeed = 0;
            ball.ballReturnProgress = BallLifting;
        }
        break;
    case BallLifting:
        rotate(ball.ballOrientation, 0.5f * s, 0, 0);
        ball.ballY += 0.04f * s;
        if (ball.ballY > 40) {
            ball.ballReturnProgress = BallLowering;
            ball.ballZ = -42;
            ball.ballSideSpin = 0;
            ball.ballForwardSpin = -0.5f;
        }
        break;
    case BallLowering:
        rotate(ball.ballOrientation, 0.5f * s, 0, 0);
        ball.ballY -= 0.05f * s;
        if (ball.ballY < -10) ball.ballReturnProgress = BallReturned;
        break;
    default:
        break;
    }
}
} // namespace

// Halfway, at z = 355, this gives 295 / 590 = 0.5.
float hookFactor(float z) { return std::clamp((590 - (z - 60)) * 0.0016949152f, 0.0f, 1.0f); }

Vec3 ballVisibleCentre(const LaneState& lane)
{
    const BallState& ball = lane.ball;
    if (ball.gutterSide != 1 && ball.gutterSide != 2) return {ball.ballX, ball.ballY, ball.ballZ};
    const GutterStep& step = lane.gutterPath[static_cast<size_t>(ball.gutterPosition)];
    // The path's lateral offset is used as it stands for side 2 and mirrored for side 1, the side
    // of larger x.
    const double outwards = ball.gutterSide == 1 ? -step.lateral : step.lateral;
    return {static_cast<float>(ball.ballX + outwards), static_cast<float>(ball.ballY + step.height - 4), ball.ballZ};
}

void moveBall(LaneState& lane, const StepInputs& inputs, StepResult& result)
{
    BallState& ball = lane.ball;
    const float s = static_cast<float>(inputs.tickStep);
    const bool released = ball.ballReleased != 0;

    // In the hand: the mouse-driven positioning moves the ball sideways, damped.
    if (ball.ballZ > lane::kFoulLine && !released) {
        // With s = 4 the ball keeps 0.98 of its speed each step.
        const float damping = 1 - 0.005f * s;
        ball.ballLateralVelocity *= damping;
        ball.ballForwardSpeed *= damping;
        ball.ballX -= 0.25f * ball.ballLateralVelocity;
    }
    const float spinDecay = 1 - 0.0001f * s;
    ball.ballSideSpin *= spinDecay;
    ball.ballForwardSpin *= spinDecay;

    if (inputs.ballSimulated) {
        if (released && ball.ballLift != 0) landOnLane(ball, s, result.events);
        if (ball.gutterSide == 0 && ball.ballAtBackWall == 0 && ball.ballReturnProgress == BallOnLane) {
            rollOnLane(ball, s);
        } else if (ball.gutterSide != 0 || ball.ballAtBackWall != 0) {
            rollIntoGutter(ball, s);
        }
        if (ball.ballAtBackWall == 0) ball.ballZ -= 0.25f * ball.ballForwardSpeed;
        // Taken after this step's move but before the edge and wall limits below. It is taken
        // again each step until the caller sets shotTaken.
        if (ball.ballZ < lane::kShotLine && !inputs.shotTaken) result.shotLineCrossing = snapshotLane(lane);
        if (ball.ballReleased == 1) rotate(ball.ballOrientation, -ball.ballForwardSpin, 0, 3 * ball.ballSideSpin);
    }

    if (ball.gutterSide == 0 && ball.ballReturnProgress == BallOnLane) clampToLaneEdges(ball, result.events);
    if (inputs.ballOnReturn) ball.ballX = 28;
    if (ball.ballZ < lane::kHeldBallMinZ && ball.ballReleased == 0) ball.ballZ = lane::kHeldBallMinZ;
    // Only a ball still marked BallOnLane starts the return; otherwise a later stage would be set
    // back to the pit while z stays this low.
    if (ball.ballZ < lane::kBallPitZ && ball.ballReturnProgress == BallOnLane) ball.ballReturnProgress = BallIntoPit;
    if (ball.ballZ > lane::kBallRestZ) ball.ballZ = lane::kBallRestZ;
    if (ball.ballZ - lane::kBallRadius < lane::kBackWallZ) hitBackWall(ball, result.events);
    stepBallReturn(ball, s);
}
