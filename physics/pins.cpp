/*
 * Advances the ten pins by one step: slides them, bounces them off the side and back walls, drops
 * them into the pit and tips them until they lie flat. movePins works on position and pit state,
 * topplePins on the tilt angles and the drawn orientation. The edge and back wall tests read
 * sphereCentres, which nothing here recomputes, so updateSphereCentres has to run after topplePins
 * for the next step to see the new tilt. Contacts are appended to the caller's StepEvents.
 */
#include "physics/pins.h"

#include <algorithm>
#include <cmath>

#include "physics/collisions.h"

namespace {

// Tests the sphere's centre, so a sphere whose surface alone overhangs the edge still counts as on
// the deck.
bool beyondPitEdge(const Pin& pin, int sphere) { return pin.z + pin.sphereCentres[sphere].z < lane::kPitEdgeZ; }

void slideAcross(Pin& pin, const LaneState& lane, StepEvents& events)
{
    pin.x += pin.velocityX;
    pin.velocityX *= lane.constants.pinDamping;
    const float e0 = pinExtent(pin, 0, Axis::X);
    const float e3 = pinExtent(pin, 3, Axis::X);
    const float wall = lane::kDeckWallX, rest = lane::kDeckWallRestX;
    if (!(e0 <= -wall || e0 >= wall || e3 <= -wall || e3 >= wall)) return;
    addEvent(events, {StepEventKind::PinHitWall, pin.x, 0, lane.ball.ballAtBackWall != 0});
    // c is how far the end lies past the rest position, so subtracting it leaves that end at
    // 29.75, just inside the wall: an end at 30.5 gives c = 0.75. The base end is tested first,
    // and one end is corrected per step.
    float c;
    if (e0 <= -wall) c = e0 + rest;
    else if (e0 >= wall) c = e0 - rest;
    else if (e3 <= -wall) c = e3 + rest;
    else c = e3 - rest;
    pin.x -= c;
    pin.velocityX *= -0.75f;
    pin.velocityZ *= 0.75f;
    pin.x += pin.velocityX;
}

void slideAlong(Pin& pin, const PhysicsConstants& constants)
{
    if (pin.z > lane::kDeckFrontZ) pin.velocityZ *= constants.pinLaneDamping;
    pin.z += pin.velocityZ;
    pin.velocityZ *= constants.pinDamping;
    // Each sphere is tested after the previous one's correction.
    for (int k = 0; k < 4; ++k) {
        // w is the sphere's rearmost point: at w = -65 the pin is moved 1 forward, so that the
        // sphere just touches the wall at -64.
        const float w = static_cast<float>(pin.z + pin.sphereCentres[k].z - kPinSphereRadii[k]);
        if (w < lane::kBackWallZ) {
            pin.z += lane::kBackWallZ - w;
            pin.velocityZ *= -0.75f;
            pin.pitState = PinDroppingIntoPit;
        }
    }
}

void advancePitState(Pin& pin, float s)
{
    if (pin.pitState == PinOnDeck) {
        // The deepest case comes first because the later tests hold for it too. With the base
        // sphere alone over the edge, pitState stays PinOnDeck, so the tests repeat next step and
        // can still raise edgeTilt to 2.
        if (beyondPitEdge(pin, 0) && beyondPitEdge(pin, 1) && beyondPitEdge(pin, 2)) {
            pin.pitState = PinDroppingIntoPit;
        } else if (beyondPitEdge(pin, 0) && beyondPitEdge(pin, 1)) {
            pin.edgeTilt = 2;
            pin.pitState = PinDroppingIntoPit;
        } else if (beyondPitEdge(pin, 0)) {
            pin.edgeTilt = 1;
        }
    } else if (pin.pitState == PinDroppingIntoPit) {
        // Drops by the old speed before raising it. From rest with s = 4 the drops are 0, 0.001,
        // 0.002 and so on, passing -100 after about 448 steps.
        pin.pitDrop -= pin.pitFallSpeed;
        pin.pitFallSpeed += 0.00025f * s;
        if (pin.pitDrop < -100) {
            pin.inPlay = 0;
            pin.pitState = PinGone;
        }
    }
}

// Straightens the drawn pin as it slides base first over the edge; the tilt angles
// stay as they are.
void hangOverEdge(Pin& pin, float s)
{
    if (pin.edgeTilt == 1) {
        reduceTilt(pin.orientation, 0.05f * s);
        // Needs no velocity, so a pin that has stopped on the edge still creeps towards the pit.
        pin.z -= 0.02f;
    } else if (pin.edgeTilt == 2) {
        reduceTilt(pin.orientation, 0.25f * s);
        pin.z -= 0.04f;
    }
}

void land(Pin& pin, StepEvents& events)
{
    // Both rates are cleared, so a pin that lands on one axis stops tipping on the other too.
    pin.tiltRateX = 0;
    pin.tiltRateZ = 0;
    addEvent(events, {StepEventKind::PinLanded, pin.x});
}
} // namespace

void movePins(LaneState& lane, int tickStep, StepEvents& events)
{
    const float s = static_cast<float>(tickStep);
    for (Pin& pin : lane.pins) {
        if (pin.velocityX != 0) slideAcross(pin, lane, events);
        if (pin.velocityZ != 0) slideAlong(pin, lane.constants);
        // A pin in the pit cannot slide back onto the deck.
        if (pin.velocityZ > 0 && (beyondPitEdge(pin, 0) || beyondPitEdge(pin, 1) || beyondPitEdge(pin, 2)))
            pin.velocityZ = -pin.velocityZ;
        advancePitState(pin, s);
        hangOverEdge(pin, s);
    }
}

void topplePins(LaneState& lane, StepEvents& events)
{
    const float growth = lane.constants.tiltGrowthFactor;
    for (Pin& pin : lane.pins) {
        // The drawn orientation follows last step's rates; a landing turns it back by
        // the overshoot instead.
        float ox = pin.tiltRateX;
        float oz = pin.tiltRateZ;
        // Growth multiplies, so a rate of 0 stays 0 and a standing pin does not tip until a rate
        // is set elsewhere.
        pin.tiltRateX *= growth;
        pin.tiltRateZ *= growth;
        if (pin.tiltRateX != 0) pin.tiltX += pin.tiltRateX;
        if (pin.tiltRateZ != 0) pin.tiltZ += pin.tiltRateZ;
        if (pin.tiltX > 90) {
            // A tilt of 89 with a new rate of 3 reaches 92: ox becomes -2 and the tilt 90.
            ox = -(pin.tiltX - 90);
            pin.tiltX = 90;
            land(pin, events);
        }
        if (pin.tiltX < -90) {
            ox = -(pin.tiltX + 90);
            pin.tiltX = -90;
            land(pin, events);
        }
        if (pin.tiltZ > 90) {
            oz = -(pin.tiltZ - 90);
            pin.tiltZ = 90;
            land(pin, events);
        }
        if (pin.tiltZ < -90) {
            oz = -(pin.tiltZ + 90);
            pin.tiltZ = -90;
            land(pin, events);
        }
        // A turn by zero is the identity: only the sign of a zero could change.
        if (ox != 0 || oz != 0) rotate(pin.orientation, ox, 0, oz);
        clampTilt(pin.orientation);
        pin.lyingLift = std::max(std::fabs(pin.tiltX), std::fabs(pin.tiltZ)) * (1.0f / 90) * 2.5f;
    }
}

void advancePinTimers(LaneState& lane)
{
    for (Pin& pin : lane.pins) {
        for (int16_t& timer : pin.clinkTimers) timer = static_cast<int16_t>(timer + 1);
        if (pin.ballHitTimer > 0) {
            pin.ballHitTimer = static_cast<int16_t>(pin.ballHitTimer + 1);
            // A timer started at 1 is back at 0 after 2500 calls and then stays there until it is
            // set again.
            if (pin.ballHitTimer > 2500) pin.ballHitTimer = 0;
        }
    }
}
