/*
 * Runs single deliveries on a lane set up directly in its state, without title, clicks or meters,
 * and reduces a lane to one number for comparison. The order is prepare, throwBall, then
 * runDelivery, or step or tick by hand. prepare replaces the whole GameState, so nothing of an
 * earlier delivery carries over, while the assets are kept.
 */
#include "headless/headless_lane.h"

#include "game/delivery.h"
#include "game/pinsetter.h"
#include "game/shot_replay.h"
#include "game/throw.h"
#include "game/tick.h"
#include "physics/lane.h"

#include <cstring>

namespace {
// Folds in one byte at a time, so the order of the values counts as well as their bits; 0.0 and
// -0.0 give different results.
struct Fnv {
    uint64_t hash = 1469598103934665603ull;
    template <typename T> void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
    // Preferred to the template for a Quaternion, and adds its four parts singly so that no
    // padding bytes enter the hash.
    void add(const Quaternion& q)
    {
        add(q.w);
        add(q.x);
        add(q.y);
        add(q.z);
    }
};
} // namespace

// Changing the order or set of fields here changes the result for the same lane, so fingerprints
// kept from before would no longer match.
uint64_t laneFingerprint(const LaneState& lane)
{
    Fnv f;
    const BallState& b = lane.ball;
    for (float v : {b.ballX, b.ballY, b.ballZ, b.ballLift, b.ballDropSpeed, b.ballLateralVelocity, b.ballForwardSpeed,
                    b.ballSideSpin, b.ballForwardSpin, b.gutterPosition})
        f.add(v);
    for (int16_t v : {b.ballReturnProgress, b.ballPresent, b.gutterSide, b.ballReleased, b.ballAtBackWall}) f.add(v);
    f.add(b.ballOrientation);
    for (const Pin& p : lane.pins) {
        for (float v : {p.x, p.z, p.y, p.velocityX, p.velocityZ, p.pitFallSpeed, p.pitDrop, p.tiltX, p.tiltZ,
                        p.tiltRateX, p.tiltRateZ, p.lyingLift})
            f.add(v);
        for (int16_t v : {p.pitState, p.edgeTilt, p.turnAngle, p.inPlay, p.ballHitTimer}) f.add(v);
        for (int16_t v : p.clinkTimers) f.add(v);
        f.add(p.orientation);
        for (const Quaternion& c : p.sphereCentres) f.add(c);
    }
    return f.hash;
}

HeadlessLane::HeadlessLane(Audio& audio)
    : audio_(audio), assets_(std::make_unique<Assets>()), state_(std::make_unique<GameState>())
{
    ensureBowlerAnimations(*assets_);
}

void HeadlessLane::prepare(const ThrowInputs& inputs)
{
    *state_ = GameState{};
    GameState& state = *state_;
    state.session.tickStep = 4;
    initPhysicsConstants(state.lane, state.session.tickStep);
    // Seeded before placePins, which is handed the same generator.
    seedRandom(state.random, inputs.seed);
    buildGutterPath(state.lane);
    state.delivery.onTitle = 0;
    state.tick.fadeAlpha = 0;
    state.tick.fadingIn = 0;
    placePins(state.lane, state.random, lane::kPinDeckY, 1);
    prepareDelivery(state, *assets_);
    // The bowler has fetched the ball and stands at its x.
    state.delivery.fetchingBall = 0;
    state.delivery.ballReturnStage = BallReturnTaken;
    state.tick.hintState = HintPositionBall;
    state.lane.ball.ballX = inputs.ballX;
    // The bowler stands 10 below the ball's x: a ball at 10 puts the bowler at 0.
    state.throwing.bowlerX = inputs.ballX - 10;
    // Comes last, so the pins, ball and bowler are already in place when the game is kept.
    keepGameForReplay(state);
}

void HeadlessLane::throwBall(const ThrowInputs& inputs)
{
    ThrowState& throwing = state_->throwing;
    throwing.aimX = inputs.aimX;
    throwing.aimZ = aimZFor(inputs.aimX);
    throwing.power = inputs.power;
    throwing.spin = inputs.spin;
    // A given angle wins, even 0; otherwise it is worked out from the ball's x, which prepare must
    // have set.
    throwing.aimAngle = inputs.aimAngle ? *inputs.aimAngle
                                        : aimAngleFor(state_->lane.ball.ballX, throwing.aimX, throwing.aimZ);
    // Puts the throw at its last meter, where the release click belongs.
    throwing.throwPhase = ThrowSpin;
    releaseThrowClick(*state_, *assets_);
}

void HeadlessLane::step()
{
    deliveryStep(*state_, *assets_, audio_);
    advanceAnimationClock(*state_, *assets_);
}

void HeadlessLane::tick() { simulationTick(*state_, *assets_, audio_); }

bool HeadlessLane::deliveryRecorded() const
{
    // Recording moves the counter on to a sweep cycle in the same step.
    return state_->delivery.settleCounter >= settleStepsUntilRecorded(*state_);
}

// Returns 0 if the delivery is already recorded. A result equal to maxSteps can mean either
// outcome, so deliveryRecorded has to be asked.
int HeadlessLane::runDelivery(int maxSteps)
{
    int steps = 0;
    while (steps < maxSteps && !deliveryRecorded()) {
        step();
        ++steps;
    }
    return steps;
}
