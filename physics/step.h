#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "physics/lane.h"

// What one step of the lane needs to know of the delivery around it.
struct StepInputs {
    int tickStep = 4;           // ms of simulated time in the step
    bool ballSimulated = false; // the ball rolls and the pins move; otherwise only the held ball
    bool ballOnReturn = false;  // the ball waits on the ball return, its x held there
    bool shotTaken = false;     // the pins record of this delivery has already been taken
};

// The contacts and arrivals a step reports, in the order they happened. Repeated
// contacts are reported once per rearm of the pins' own timers (ballHitTimer,
// clinkTimers), so a report is something to be heard.
enum class StepEventKind : uint8_t {
    BallLanded,        // the dropped ball touches the lane and starts rolling
    BallEnteredGutter, // gutterSide says which
    BallHitBackWall,
    BallHitPin,
    PinHitWall, // a deck side wall
    PinLanded,  // a toppling pin comes to lie flat (once per axis)
    PinHitPin,
};

struct StepEvent {
    StepEventKind kind = StepEventKind::BallLanded;
    // The ball's or the pin's x; for PinHitPin the sum of both pins' x, in single
    // precision as the pan is worked out from it.
    float x = 0;
    int16_t gutterSide = 0;      // BallEnteredGutter: 1 right (+x), 2 left (-x)
    bool ballAtBackWall = false; // the ball had already reached the back wall
};

// The most one step can report: the ball lands, enters a gutter and hits the back
// wall once each; each of the ten pins hits the ball once (its rearm timer), a side
// wall once and lands at most once per tilt axis; each of the 45 pairs clinks once
// (the first of its two ordered tests resets both timers).
inline constexpr int kMaxStepEvents = 3 + 10 + 10 + 2 * 10 + 45;

struct StepEvents {
    std::array<StepEvent, kMaxStepEvents> items{};
    int count = 0;
};

// Appends in order. More than kMaxStepEvents is a mistake in the bound above: it
// aborts with a message in every build rather than lose a sound.
void addEvent(StepEvents& events, const StepEvent& event);
std::span<const StepEvent> eventsOf(const StepEvents& events);

// What the pins record takes from the lane.
struct LaneSnapshot {
    BallState ball;
    std::array<int16_t, 10> pinInPlay{};
    std::array<int16_t, 10> pinTurnAngle{};
};
LaneSnapshot snapshotLane(const LaneState& lane);

struct StepResult {
    StepEvents events;
    // The lane as the ball first came in front of the shot line: after the ball's move
    // in that step, before the pins moved. Only while the shot is not yet taken.
    std::optional<LaneSnapshot> shotLineCrossing;
    bool simulated = false; // ball and pins both ran
};

// One unit of simulated time: ball, pins, toppling, spheres, ball against pins, pin
// pairs, timers. Without ballSimulated only the ball's hand-held part runs.
StepResult simulateLane(LaneState& lane, const StepInputs& inputs);
