/*
 * Carries a throw from the click to the ball leaving the hand. The click handler commits the
 * throw, which turns aim, power and spin into ball speeds and starts both bowler animations; the
 * approach then follows the animation frame with footsteps, run-up and release. It does nothing
 * until throwStarted is 1. Speeds are scaled by tickStep when set, so positions add them unscaled.
 */
#include "game/throw.h"

#include <cmath>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/model_animation.h"
#include "game/shot_replay.h"

namespace {
struct Footstep {
    int16_t frame;
    float offset; // across the lane from the bowler, for the pan
};
constexpr Footstep kFootsteps[5] = {{6, -5}, {18, 5}, {26, -5}, {36, 5}, {43, -5}};

struct RunUpPhase {
    int16_t untilFrame;
    float topSpeed;     // per tick step
    float acceleration; // per tick step
};
constexpr RunUpPhase kRunUp[4] = {{10, 0.025f, 0.001f}, {20, 0.075f, 0.005f}, {30, 0.1f, 0.005f}, {44, 0.125f, 0.01f}};

// Plays at most one step a call, so a jump from frame 5 to 20 sounds the first step now and the
// second on the next call. stepCount must be back at 0 before a new run-up.
void playFootstep(ThrowState& throwing, int16_t frame, Audio& audio)
{
    for (int16_t i = 0; i < 5; ++i) {
        if (frame >= kFootsteps[i].frame && throwing.stepCount < i + 1) {
            throwing.stepCount = static_cast<int16_t>(i + 1);
            audio.playSound(SoundStep, -1, static_cast<int>((throwing.bowlerX + kFootsteps[i].offset) * 3) / 2);
            return;
        }
    }
}

// The first phase ending after the frame applies. From frame 44 the bowler slows instead: at s =
// 1, a speed of 0.125 is gone in 13 calls.
void changeRunUpSpeed(ThrowState& throwing, int16_t frame, float s)
{
    for (const RunUpPhase& phase : kRunUp) {
        if (frame < phase.untilFrame) {
            if (throwing.approachSpeed < phase.topSpeed * s) throwing.approachSpeed += phase.acceleration * s;
            return;
        }
    }
    throwing.approachSpeed -= 0.01f * s;
    if (throwing.approachSpeed < 0) throwing.approachSpeed = 0;
}
} // namespace

float aimZFor(float aimX) { return 565 + 1.15f * std::fabs(aimX); }

// In degrees, by the factor 57.3: ballX 10, aimX 0 and aimZ 565 give atan(10 / 176), about 3.3.
// aimZ must stay below 741.
float aimAngleFor(float ballX, float aimX, float aimZ)
{
    return static_cast<float>(std::atan((ballX - aimX) / (741 - aimZ)) * 57.3);
}

void commitThrow(GameState& state, Assets& assets)
{
    const float s = state.session.tickStep;
    ThrowState& throwing = state.throwing;
    BallState& ball = state.lane.ball;
    ball.ballForwardSpeed = (0.5f * throwing.power + 0.5f) * s;
    // The sideways offset divided by the ticks needed to reach the aim point: an offset of 10 over
    // 176 ticks is about 0.057 a tick.
    ball.ballLateralVelocity = (ball.ballX - throwing.aimX) / ((741 - throwing.aimZ) / ball.ballForwardSpeed);
    // The z turn of theta times the vector (0, 1, 0) points at theta / 2: the spin
    // meter's tuning rests on that half angle.
    const float theta = throwing.spin + throwing.aimAngle;
    const Quaternion spin = multiply(fromEuler(0, 0, theta), vectorQuaternion(0, 1, 0));
    ball.ballSideSpin = static_cast<float>(-spin.x * s);
    ball.ballForwardSpin = static_cast<float>(spin.y * s);
    startAnimation(assets.bowlerModel);
    startAnimation(assets.bowlerWithBallModel);
    throwing.approachSpeed = 0;
    throwing.throwStarted = 1;
}

void releaseThrowClick(GameState& state, Assets& assets)
{
    if (state.delivery.simulationRan != 0) return;
    state.tick.hintState = HintNone;
    state.throwing.throwPhase = ThrowPositioning;
    // Comes before commitThrow, which overwrites the ball's speeds and sets throwStarted.
    takeShotAtThrow(state);
    commitThrow(state, assets);
    state.delivery.ballPhysicsOn = 1;
}

void runApproach(GameState& state, int16_t frame, Audio& audio)
{
    ThrowState& throwing = state.throwing;
    if (throwing.throwStarted != 1) return;
    const float s = state.session.tickStep;
    playFootstep(throwing, frame, audio);
    changeRunUpSpeed(throwing, frame, s);
    // A bowler at a standstill also skips the release below.
    if (!(throwing.approachSpeed > 0)) return;
    throwing.bowlerZ -= throwing.approachSpeed;
    BallState& ball = state.lane.ball;
    if (ball.ballReleased == 0) {
        // The ball moves with the bowler up to the release frame; after that this function leaves
        // its z alone.
        if (frame < kReleaseFrame) ball.ballZ -= throwing.approachSpeed;
        else ball.ballReleased = 1;
    }
}

void updateBallInHand(GameState& state, int16_t frame)
{
    state.throwing.ballInHand = frame <= kReleaseFrame && state.lane.ball.ballZ >= lane::kFoulLine ? 1 : 0;
}
