// libFuzzer target for "saveshot.000": the file's two records either are refused or
// are installed on a lane and replayed (L from the pins record, K from the throw
// record) until the delivery is recorded. A record that is accepted must never put
// a value out of its range: no ball or pin coordinate that is not a finite number, no
// mark or total the scoreboard cannot show, no delivery slot past the sheet.
#include "audio/audio.h"
#include "game/game_state.h"
#include "game/headless_lane.h"
#include "game/shot_replay.h"
#include "shell/binary_io.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {
void check(bool holds)
{
    if (!holds) __builtin_trap();
}

void checkRanges(const GameState& state)
{
    const BallState& ball = state.lane.ball;
    for (float v : {ball.ballX, ball.ballY, ball.ballZ, ball.ballLateralVelocity, ball.ballForwardSpeed,
                    ball.ballSideSpin, ball.ballForwardSpin})
        check(std::isfinite(v));
    check(ball.ballZ <= lane::kBallRestZ);
    for (const Pin& pin : state.lane.pins) {
        for (float v : {pin.x, pin.y, pin.z, pin.tiltX, pin.tiltZ, pin.velocityX, pin.velocityZ}) check(std::isfinite(v));
        check(pin.inPlay == 0 || pin.inPlay == 1);
    }
    for (int16_t mark : state.score.marks) check(mark >= -1 && mark <= 12);
    for (int16_t total : state.score.frameTotals) check(total >= -1 && total <= 300);
    check(state.delivery.ballIndex >= 0 && state.delivery.ballIndex < kDeliveries);
}

// Runs the installed replay like the game's physics until the delivery is recorded,
// and a little beyond into the sweep cycle.
void runReplay(HeadlessLane& lane)
{
    constexpr int kSteps = 3000;
    for (int i = 0; i < kSteps && !lane.deliveryRecorded(); ++i) {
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
