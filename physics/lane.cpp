#include "physics/lane.h"

#include <cmath>

void initPhysicsConstants(LaneState& lane, int tickStep)
{
    PhysicsConstants& c = lane.constants;
    c.tiltGrowthFactor = 1.024f;
    c.pinLaneDamping = tickPower(0.9955f, tickStep);
    c.pinDamping = tickPower(0.995f, tickStep);
}

void placePins(LaneState& lane, RandomGenerator& random, float height, int16_t freshRack)
{
    const bool fresh = freshRack != 0 || countPinsDown(lane) == 10;
    auto& pins = lane.pins;
    for (size_t i = 0; i < pins.size(); ++i) {
        pins[i].x = kRackPositions[i].x;
        pins[i].z = kRackPositions[i].z;
    }
    for (Pin& pin : pins) {
        if (fresh) pin.turnAngle = static_cast<int16_t>(nextRandom(random) * 360 / 32768);
        pin.velocityX = 0;
        pin.velocityZ = 0;
        pin.y = height;
        pin.pitState = PinOnDeck;
        pin.edgeTilt = 0;
        pin.pitFallSpeed = 0;
        // Decided before the tilts are cleared: a knocked pin stays out of this rack.
        if (fresh) {
            pin.inPlay = 1;
        } else if (std::fabs(pin.tiltX) >= lane::kStandingTilt || std::fabs(pin.tiltZ) >= lane::kStandingTilt) {
            pin.inPlay = 0;
        }
        pin.pitDrop = 0;
        pin.tiltX = 0;
        pin.tiltZ = 0;
        pin.tiltRateX = 0;
        pin.tiltRateZ = 0;
        pin.lyingLift = 0;
        pin.clinkTimers.fill(0);
        pin.ballHitTimer = 0;
        pin.orientation = identity();
        pin.sphereCentres.fill(identity());
    }
    updateSphereCentres(lane);
}

void updateSphereCentres(Pin& pin)
{
    // rotateVector of (0, h, 0), spelt out: the inverse is taken once for the four
    // spheres, and the first product leaves out the terms that are exactly zero (the
    // values are the same; at most the sign of a zero differs).
    const Quaternion& q = pin.orientation;
    const Quaternion back = inverse(q);
    for (size_t k = 0; k < kPinSphereHeights.size(); ++k) {
        const double h = kPinSphereHeights[k];
        const Quaternion turned{q.w - q.y * h, q.x - q.z * h, q.w * h + q.y, q.x * h + q.z};
        pin.sphereCentres[k] = multiply(turned, back);
        pin.sphereCentres[k].y += pin.lyingLift;
    }
}

void updateSphereCentres(LaneState& lane)
{
    for (Pin& pin : lane.pins) updateSphereCentres(pin);
}

bool isStanding(const Pin& pin)
{
    return pin.inPlay == 1 && std::fabs(pin.tiltX) < lane::kStandingTilt && std::fabs(pin.tiltZ) < lane::kStandingTilt;
}

int16_t countPinsDown(const LaneState& lane)
{
    int16_t down = 0;
    for (const Pin& pin : lane.pins) {
        if (pin.inPlay == 0 || std::fabs(pin.tiltX) >= lane::kStandingTilt ||
            std::fabs(pin.tiltZ) >= lane::kStandingTilt)
            ++down;
    }
    return down;
}

void buildGutterPath(LaneState& lane)
{
    // The left product with a z turn of 2n degrees describes the direction at n
    // degrees: (-4 sin n, 4 cos n).
    for (size_t n = 0; n < lane.gutterPath.size(); ++n) {
        const Quaternion p = multiply(fromEuler(0, 0, static_cast<float>(2 * n)), vectorQuaternion(0, 4, 0));
        lane.gutterPath[n] = {p.x - 0.0075 * static_cast<double>(n), p.y - 0.01 * static_cast<double>(n)};
    }
}

void resetBall(BallState& ball)
{
    ball = BallState{};
    ball.ballPresent = 1;
}
