// libFuzzer target for "saveshot.000": the file's two records either are refused or
// are installed on a lane and replayed through the real physics (L from the pins
// record, K from the throw record, the simulation switched on as R does it) until the
// delivery is recorded. A record that is accepted must never put a value out of its
// range at any step: no ball or pin value that is not a finite number, no pin tilted
// past lying flat, no mark or total the scoreboard cannot show, no delivery slot past
// the sheet.
#include "audio/audio.h"
#include "base/binary_io.h"
#include "game/game_state.h"
#include "game/shot_replay.h"
#include "headless/headless_lane.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {
void check(bool holds)
{
    if (!holds) __builtin_trap();
}

void checkFinite(const Quaternion& q)
{
    for (double v : {q.w, q.x, q.y, q.z}) check(std::isfinite(v));
}

void checkRanges(const GameState& state)
{
    const BallState& ball = state.lane.ball;
    for (float v : {ball.ballX, ball.ballY, ball.ballZ, ball.ballLift, ball.ballDropSpeed, ball.ballLateralVelocity,
                    ball.ballForwardSpeed, ball.ballSideSpin, ball.ballForwardSpin, ball.gutterPosition})
        check(std::isfinite(v));
    checkFinite(ball.ballOrientation);
    check(ball.ballZ <= lane::kBallRestZ);
    for (const Pin& pin : state.lane.pins) {
        for (float v : {pin.x, pin.y, pin.z, pin.velocityX, pin.velocityZ, pin.pitFallSpeed, pin.pitDrop, pin.tiltX,
                        pin.tiltZ, pin.tiltRateX, pin.tiltRateZ, pin.lyingLift})
            check(std::isfinite(v));
        checkFinite(pin.orientation);
        for (const Quaternion& centre : pin.sphereCentres) checkFinite(centre);
        check(pin.tiltX >= -90 && pin.tiltX <= 90 && pin.tiltZ >= -90 && pin.tiltZ <= 90);
        check(pin.inPlay == 0 || pin.inPlay == 1);
        check(pin.pitState >= 0 && pin.pitState <= 2);
    }
    for (int16_t mark : state.score.marks) check(mark >= -1 && mark <= 12);
    for (int16_t total : state.score.frameTotals) check(total >= -1 && total <= 300);
    // One past the last slot once the game is complete.
    check(state.delivery.ballIndex >= 0 && state.delivery.ballIndex <= kDeliveries);
}

// A real delivery is recorded within about 2000 steps, run-up included. The bound
// keeps a record whose ball never reaches the pit (what the record checks let through
// is theirs to decide) from stalling the fuzzer.
constexpr int kMaxDeliverySteps = 6000;

// Runs the installed replay through the physics until the delivery is recorded, and a
// little beyond into the sweep cycle through the game's tick.
void runReplay(HeadlessLane& lane)
{
    lane.state().delivery.ballPhysicsOn = 1;
    for (int i = 0; i < kMaxDeliverySteps && !lane.deliveryRecorded(); ++i) {
        lane.step();
        checkRanges(lane.state());
    }
    for (int i = 0; i < 200; ++i) {
        lane.tick();
        checkRanges(lane.state());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    const std::optional<SavedShot> forL = readSavedShot(file, ShotKind::AtPins);
    const std::optional<SavedShot> forK = readSavedShot(file, ShotKind::AtThrow);
    if (!forL) return 0;
    const ShotRecord pins = forL->atPins;
    const std::optional<ShotRecord> thrown = forK ? forK->atThrow : std::nullopt;

    SilentAudio audio;
    HeadlessLane lane(audio);
    lane.prepare(ThrowInputs{});
    replayFromPins(lane.state(), lane.assets(), audio, pins);
    runReplay(lane);

    if (thrown) {
        lane.prepare(ThrowInputs{});
        replayFromThrow(lane.state(), lane.assets(), audio, *thrown);
        runReplay(lane);
    }
    return 0;
}
