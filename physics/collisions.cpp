#include "physics/collisions.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int16_t kSoundRearmSteps = 2500;

bool lyingFlat(const Pin& pin) { return std::fabs(pin.tiltX) == 90 || std::fabs(pin.tiltZ) == 90; }

// A pin set moving hard enough starts tipping with its head lagging behind its base.
void tipFromVelocity(Pin& pin, float s)
{
    if (lyingFlat(pin) || !(std::fabs(pin.velocityX) + std::fabs(pin.velocityZ) > 0.01f)) return;
    if (std::fabs(pin.velocityZ) > std::fabs(pin.tiltRateX)) pin.tiltRateX = -0.2f * s * pin.velocityZ;
    if (std::fabs(pin.velocityX) > std::fabs(pin.tiltRateZ)) pin.tiltRateZ = 0.2f * s * pin.velocityX;
}
} // namespace

float sphereOverlap(const Vec3& a, float ra, const Vec3& b, float rb)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const float squared = dx * dx + dy * dy + dz * dz;
    const float reach = ra + rb;
    // Clearly apart: the root would not be below the reach, so it is not taken.
    if (squared > reach * reach * 1.001f) return 0.0f;
    const float distance = std::sqrt(squared);
    return distance < reach ? reach - distance : 0.0f;
}

int16_t deepestSphere(float d1, float d2, float d3, float d4)
{
    const float d[4] = {d1, d2, d3, d4};
    int16_t deepest = 0;
    float depth = 0;
    for (int16_t k = 0; k < 4; ++k) {
        if (d[k] > depth) {
            depth = d[k];
            deepest = static_cast<int16_t>(k + 1);
        }
    }
    return deepest;
}

float pinExtent(const Pin& pin, int sphere, Axis axis)
{
    const double offset = axis == Axis::X ? pin.sphereCentres[sphere].x : pin.sphereCentres[sphere].z;
    const double f = (axis == Axis::X ? pin.x : pin.z) + offset;
    const float r = kPinSphereRadii[sphere];
    // The base sphere's far side lies against its offset, the others' along it.
    const bool alongOffset = sphere == 0 ? !(offset > 0) : offset > 0;
    return static_cast<float>(alongOffset ? f + r : f - r);
}

float horizontalReach(const Pin& pin)
{
    double reach = 0;
    for (const Quaternion& c : pin.sphereCentres) reach = std::max({reach, std::fabs(c.x), std::fabs(c.z)});
    return static_cast<float>(reach);
}

bool outOfReach(const Pin& a, float reachA, const Pin& b, float reachB)
{
    const float apart = std::max(std::fabs(a.x - b.x), std::fabs(a.z - b.z));
    return apart > reachA + reachB + 2 * kPinSphereRadii[0] + 0.01f;
}

Vec3 sphereCentreForBall(const Pin& pin, int sphere)
{
    const Quaternion& c = pin.sphereCentres[sphere];
    return {static_cast<float>(pin.x + c.x), static_cast<float>(c.y), static_cast<float>(pin.z + c.z)};
}

Vec3 sphereCentreForPins(const Pin& pin, int sphere)
{
    const Quaternion& c = pin.sphereCentres[sphere];
    return {static_cast<float>(pin.x + c.x), static_cast<float>(pin.y + c.y), static_cast<float>(pin.z + c.z)};
}

void ballStrikesPins(LaneState& lane, StepEvents& events)
{
    const BallState& ball = lane.ball;
    if (ball.ballPresent != 1 || !(ball.ballZ > lane::kBallPitZ)) return;
    const double speed = (std::fabs(ball.ballForwardSpeed) + std::fabs(ball.ballLateralVelocity)) * 0.36363636;
    for (int i = 0; i < 10; ++i) {
        Pin& pin = lane.pins[i];
        if (pin.inPlay != 1) continue;
        // Taken afresh for every pin: a response to a lower-numbered pin may have moved the ball.
        const Vec3 centre = ballVisibleCentre(lane);
        float d[4];
        for (int k = 0; k < 4; ++k)
            d[k] = sphereOverlap(centre, lane::kBallRadius, sphereCentreForBall(pin, k), kPinSphereRadii[k]);
        const int16_t struck = deepestSphere(d[0], d[1], d[2], d[3]);
        if (struck == 0) continue;
        if (pin.pitState == PinOnDeck && pin.ballHitTimer == 0) {
            addEvent(events, {StepEventKind::BallHitPin, pin.x});
            pin.ballHitTimer = 1;
        }
        ballHitsPin(lane, i, sphereCentreForBall(pin, struck - 1), kPinSphereRadii[struck - 1], speed);
    }
}

void ballHitsPin(LaneState& lane, int pinIndex, const Vec3& sphere, float radius, double speed)
{
    BallState& ball = lane.ball;
    Pin& pin = lane.pins[pinIndex];
    // A ball in a gutter is tested at its gutter centre but only acts where its
    // logical centre overlaps too.
    const float overlap = sphereOverlap({ball.ballX, ball.ballY, ball.ballZ}, lane::kBallRadius, sphere, radius);
    if (overlap == 0) return;
    const float f = overlap / (radius + lane::kBallRadius);

    // Pin minus ball, scaled so the larger component carries the whole speed. Both
    // pushes below need the reference points apart, so m is never 0 where it is used.
    const float dx = pin.x - ball.ballX;
    const float dz = pin.z - ball.ballZ;
    const float m = std::max(std::fabs(dx), std::fabs(dz));

    if (pin.x != ball.ballX) {
        const double ux = dx / m * speed;
        const float p = std::fabs(sphere.x - ball.ballX) * f;
        if (pin.x > ball.ballX) {
            pin.x += p;
            ball.ballX -= p;
        } else {
            pin.x -= p;
            ball.ballX += p;
        }
        pin.velocityX = static_cast<float>(0.5 * ux);
        ball.ballLateralVelocity = static_cast<float>(ball.ballLateralVelocity + 0.1 * ux);
    }
    // The ball's own z and forward speed are not changed by pins.
    if (pin.z != ball.ballZ) {
        const double uz = dz / m * speed;
        const float p = std::fabs(sphere.z - ball.ballZ) * f;
        pin.z += pin.z > ball.ballZ ? p : -p;
        pin.velocityZ = static_cast<float>(0.5 * uz);
    }
    // Struck low (base or belly) and not lying flat: the head lags behind the base.
    if (!lyingFlat(pin) && radius != 1.5f) {
        pin.tiltRateX -= pin.velocityZ;
        pin.tiltRateZ += pin.velocityX;
    }
}

void pinsCollide(LaneState& lane, int a, int b, int tickStep, StepEvents& events)
{
    Pin& pinA = lane.pins[a];
    Pin& pinB = lane.pins[b];
    float best = 0, rA = 0, rB = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float t = sphereOverlap(sphereCentreForPins(pinA, j), kPinSphereRadii[j],
                                          sphereCentreForPins(pinB, i), kPinSphereRadii[i]);
            if (!(t > best)) continue;
            if (pinA.pitState == PinOnDeck && pinB.pitState == PinOnDeck && pinA.clinkTimers[b] > kSoundRearmSteps &&
                pinB.clinkTimers[a] > kSoundRearmSteps) {
                pinA.clinkTimers[b] = 0;
                pinB.clinkTimers[a] = 0;
                addEvent(events, {StepEventKind::PinHitPin, pinA.x + pinB.x});
            }
            best = t;
            rA = kPinSphereRadii[j];
            rB = kPinSphereRadii[i];
        }
    }
    if (best == 0) return;
    const float k = best / (rA + rB);
    const float dx = pinB.x - pinA.x;
    const float dz = pinB.z - pinA.z;
    const float m = std::max(std::fabs(dx), std::fabs(dz));
    const float sA = (std::fabs(pinA.velocityX) + std::fabs(pinA.velocityZ)) * 2 / 3;
    const float sB = (std::fabs(pinB.velocityX) + std::fabs(pinB.velocityZ)) * 2 / 3;

    // Across the lane both pins get 0.7 of the other's speed and 0.2 of their own.
    if (pinB.x > pinA.x) {
        pinB.x += 0.575f * k * dx;
        pinA.x -= 0.575f * k * (pinB.x - pinA.x);
        const float e = pinB.x - pinA.x;
        if (m > 0) {
            pinB.velocityX = (0.7f * sA + 0.2f * sB) * e / m;
            pinA.velocityX = -(0.7f * sB + 0.2f * sA) * e / m;
        }
    } else if (pinB.x < pinA.x) {
        pinB.x -= 0.575f * k * (pinA.x - pinB.x);
        pinA.x += 0.575f * k * (pinA.x - pinB.x);
        const float e = pinA.x - pinB.x;
        if (m > 0) {
            pinB.velocityX = -(0.7f * sA + 0.2f * sB) * e / m;
            pinA.velocityX = (0.7f * sB + 0.2f * sA) * e / m;
        }
    }
    // Along the lane the pin further down (smaller z) gets 0.5 and 0.1 instead.
    if (pinB.z > pinA.z) {
        pinB.z += 0.575f * k * (pinB.z - pinA.z);
        pinA.z -= 0.575f * k * (pinB.z - pinA.z);
        const float e = pinB.z - pinA.z;
        if (m > 0) {
            pinB.velocityZ = (0.7f * sA + 0.2f * sB) * e / m;
            pinA.velocityZ = -(0.5f * sB + 0.1f * sA) * e / m;
        }
    } else if (pinB.z < pinA.z) {
        pinB.z -= 0.575f * k * (pinA.z - pinB.z);
        pinA.z += 0.575f * k * (pinA.z - pinB.z);
        const float e = pinA.z - pinB.z;
        if (m > 0) {
            pinB.velocityZ = -(0.5f * sA + 0.1f * sB) * e / m;
            pinA.velocityZ = (0.7f * sB + 0.2f * sA) * e / m;
        }
    }
    const float s = static_cast<float>(tickStep);
    tipFromVelocity(pinB, s);
    tipFromVelocity(pinA, s);
}
