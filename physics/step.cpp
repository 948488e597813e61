#include "physics/step.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "physics/ball.h"
#include "physics/collisions.h"
#include "physics/lane.h"
#include "physics/pins.h"

namespace {
// Every ordered pair of pins in play, lower index first as A: a touching pair is
// separated and re-aimed twice per step. Pairs too far apart to touch are skipped,
// which changes nothing; a pin's reach depends on its tilt alone, which the responses
// leave alone, while its position is read as the earlier responses left it.
void collidePinPairs(LaneState& lane, int tickStep, StepEvents& events)
{
    auto& pins = lane.pins;
    std::array<float, 10> reach{};
    for (int i = 0; i < 10; ++i) reach[i] = horizontalReach(pins[i]);
    for (int a = 0; a < 10; ++a) {
        if (pins[a].inPlay != 1) continue;
        for (int b = 0; b < 10; ++b) {
            if (b == a || pins[b].inPlay != 1) continue;
            if (outOfReach(pins[a], reach[a], pins[b], reach[b])) continue;
            pinsCollide(lane, a, b, tickStep, events);
        }
    }
}
} // namespace

void addEvent(StepEvents& events, const StepEvent& event)
{
    if (events.count >= kMaxStepEvents) {
        std::fprintf(stderr, "physics: more than %d events in one step\n", kMaxStepEvents);
        std::abort();
    }
    events.items[static_cast<size_t>(events.count++)] = event;
}

std::span<const StepEvent> eventsOf(const StepEvents& events)
{
    return std::span<const StepEvent>(events.items.data(), static_cast<size_t>(events.count));
}

LaneSnapshot snapshotLane(const LaneState& lane)
{
    LaneSnapshot snapshot{lane.ball, {}, {}};
    for (size_t i = 0; i < lane.pins.size(); ++i) {
        snapshot.pinInPlay[i] = lane.pins[i].inPlay;
        snapshot.pinTurnAngle[i] = lane.pins[i].turnAngle;
    }
    return snapshot;
}

StepResult simulateLane(LaneState& lane, const StepInputs& inputs)
{
    StepResult result;
    moveBall(lane, inputs, result);
    if (!inputs.ballSimulated) return result;
    movePins(lane, inputs.tickStep, result.events);
    topplePins(lane, result.events);
    updateSphereCentres(lane);
    ballStrikesPins(lane, result.events);
    collidePinPairs(lane, inputs.tickStep, result.events);
    advancePinTimers(lane);
    result.simulated = true;
    return result;
}
