#include "game/shot_replay.h"

#include <bit>
#include <cmath>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "base/binary_io.h"
#include "base/paths.h"
#include "game/assets.h"
#include "game/delivery.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "game/throw.h"
#include "physics/lane.h"

namespace {
constexpr int kDefaultVolume = -1;
// The pinsetter and sweeper stand raised, out of the way of the replayed ball.
constexpr float kRaised = 30;
constexpr float kSweeperRestZ = 20;

void appendF32(std::vector<uint8_t>& out, float value) { appendI32(out, std::bit_cast<int32_t>(value)); }

template <size_t N> void appendAll(std::vector<uint8_t>& out, const std::array<int16_t, N>& values)
{
    for (int16_t v : values) appendI16(out, v);
}

// Reads the fields in file order; any short read leaves the record unfinished.
struct RecordReader {
    ByteReader& reader;
    bool ok = true;

    void f32(float& value)
    {
        const std::optional<int32_t> bits = reader.i32();
        if (!bits) ok = false;
        else value = std::bit_cast<float>(*bits);
    }
    void i16(int16_t& value)
    {
        const std::optional<int16_t> read = reader.i16();
        if (!read) ok = false;
        else value = *read;
    }
    template <size_t N> void all(std::array<int16_t, N>& values)
    {
        for (int16_t& v : values) i16(v);
    }
};

bool within(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

template <size_t N> bool allWithin(const std::array<int16_t, N>& values, int low, int high)
{
    for (int16_t v : values)
        if (v < low || v > high) return false;
    return true;
}

// The bounds below follow from how the game fills a record, at its one tick step of 4.
constexpr float kTickStep = 4;
// A throw's forward speed v is (0.5 power + 0.5) s, so 2 to 4, and never falls on the
// way to the pins. Rolling on the lane the ball gains forwardSpin * 0.001 s a step, at
// most a = 0.001 s^2 (there the forward spin is s cos(theta / 2), which only decays),
// while it moves 0.25 v a step: v^2 grows by at most 8a per unit of z. From the foul
// line to the shot line and one step beyond, 543.5: v^2 <= 4^2 + 8 * 0.016 * 543.5, so
// v <= 9.25 (throws over the whole range of the meters reach 8.9).
constexpr float kSlowestRelease = 0.5f * kTickStep;
constexpr float kFastestAtShotLine = 9.25f;
// theta = spin + aimAngle lies within -60.5..105.5 degrees, so the side spin
// s sin(theta / 2) stays within s, and the forward spin s cos(theta / 2) is positive;
// at the gutter's bottom the side spin's size moves onto the forward spin, which then
// holds at most s (cos + |sin|) <= s * sqrt 2.
constexpr float kLargestSideSpin = kTickStep;
constexpr float kLargestForwardSpin = kTickStep * 1.4143f;
// The mouse keeps nudging the ball sideways during the run-up, by as much as it moves,
// so the lateral velocity has no bound of its own; the lane's edges hold the ball's x.
constexpr float kHuge = 1e6f;
constexpr float kAimZTolerance = 0.01f;
constexpr float kAimAngleTolerance = 0.01f;

// The widest aim angle: ball and target at opposite edges, the target at its farthest.
float widestAimAngle() { return std::fabs(aimAngleFor(lane::kEdgeX, -lane::kEdgeX, aimZFor(-lane::kEdgeX))); }

// Shared by both records: the meters as stopped, the bowler (who follows the ball's x
// less 10 until the throw), the rack and the sheet.
bool soundSetUp(const ShotRecord& r)
{
    const float widest = widestAimAngle() + kAimAngleTolerance;
    return within(r.aimX, -lane::kEdgeX, lane::kEdgeX) &&
           within(r.aimZ - aimZFor(r.aimX), -kAimZTolerance, kAimZTolerance) && within(r.power, 0, 1) &&
           within(r.spin, -45, 90) && within(r.aimAngle, -widest, widest) &&
           within(r.bowlerX, -lane::kEdgeX - 10, lane::kEdgeX - 10) && allWithin(r.pinInPlay, 0, 1) &&
           allWithin(r.pinTurnAngle, 0, 359) && allWithin(r.frameTotals, -1, 300) && allWithin(r.marks, -1, 12) &&
           allWithin(r.splitFlags, -1, 1) && r.ballIndex >= 0 && r.ballIndex < kDeliveries;
}

// Taken at the throw click: the ball rests in the hand (the aim click zeroed both
// velocities, the lane's preparation the spins), the bowler has not stepped off.
bool soundAtThrow(const ShotRecord& r)
{
    return within(r.ballX, -lane::kEdgeX, lane::kEdgeX) &&
           within(r.ballZ, lane::kHeldBallMinZ, lane::kBallRestZ) && r.ballLateralVelocity == 0 &&
           r.ballForwardSpeed == 0 && r.ballSideSpin == 0 && r.ballForwardSpin == 0 &&
           r.ballLift == lane::kBallLiftAtRelease && within(r.bowlerZ, lane::kHeldBallMinZ, lane::kBallRestZ);
}

// Taken in the step that carries the ball past the shot line, long after it landed
// (it drops for at most 60 steps of a unit each after a release behind z 877), and
// after that step's sideways move of 0.25 times the lateral velocity but before the
// lane's edge holds the ball: a ball bound for the gutter may lie that far beyond it.
bool soundAtPins(const ShotRecord& r)
{
    if (!within(r.ballLateralVelocity, -kHuge, kHuge)) return false;
    const float reach = lane::kEdgeX + 0.25f * std::fabs(r.ballLateralVelocity);
    return within(r.ballX, -reach, reach) &&
           within(r.ballZ, lane::kShotLine - 0.25f * kFastestAtShotLine, lane::kShotLine) &&
           r.ballZ < lane::kShotLine && within(r.ballForwardSpeed, kSlowestRelease, kFastestAtShotLine) &&
           within(r.ballForwardSpin, 0, kLargestForwardSpin) &&
           within(r.ballSideSpin, -kLargestSideSpin, kLargestSideSpin) && r.ballLift == 0 &&
           within(r.bowlerZ, -kHuge, lane::kBallRestZ);
}

// What a captured delivery can hold; a record outside it could stall the ball or index
// past the mark models. A record marked invalid is never installed, so only its flag
// is checked.
bool soundRecord(const ShotRecord& r, ShotKind kind)
{
    if (r.valid != 0 && r.valid != 1) return false;
    if (r.valid == 0) return true;
    return soundSetUp(r) && (kind == ShotKind::AtPins ? soundAtPins(r) : soundAtThrow(r));
}

// Steps shared by both replays: a rack with the record's pins, the lane prepared, and
// the record's ball, meters, bowler and sheet. The real game waits in replayBackup,
// kept there as its lane was last prepared.
void installShot(GameState& state, Assets& assets, const ShotRecord& r)
{
    placePins(state.lane, state.random, lane::kPinDeckY, 1);
    PinsetterState& setter = state.pinsetter;
    setter.setterState = SetterIdle;
    setter.setterHeight = kRaised;
    setter.sweeperHeight = kRaised;
    setter.sweeperZ = kSweeperRestZ;
    for (size_t i = 0; i < state.lane.pins.size(); ++i) {
        state.lane.pins[i].inPlay = r.pinInPlay[i];
        state.lane.pins[i].turnAngle = r.pinTurnAngle[i];
    }
    placePins(state.lane, state.random, lane::kPinDeckY, 0);

    prepareDelivery(state, assets);
    state.delivery.ballReturnStage = BallReturnTaken;
    state.throwing.showCollisionSpheres = 0;
    state.throwing.throwPhase = ThrowPositioning;
    state.delivery.fetchingBall = 0;

    BallState& ball = state.lane.ball;
    ThrowState& throwing = state.throwing;
    ball.ballX = r.ballX;
    ball.ballZ = r.ballZ;
    ball.ballLateralVelocity = r.ballLateralVelocity;
    ball.ballForwardSpeed = r.ballForwardSpeed;
    ball.ballSideSpin = r.ballSideSpin;
    ball.ballForwardSpin = r.ballForwardSpin;
    throwing.aimX = r.aimX;
    throwing.aimZ = r.aimZ;
    throwing.power = r.power;
    throwing.spin = r.spin;
    throwing.aimAngle = r.aimAngle;
    throwing.bowlerX = r.bowlerX;
    throwing.bowlerZ = r.bowlerZ;
    ball.ballLift = r.ballLift;
    state.score.frameTotals = r.frameTotals;
    state.score.marks = r.marks;
    state.score.splitFlags = r.splitFlags;
    state.delivery.ballIndex = r.ballIndex;
}

std::optional<std::vector<uint8_t>> readShotFile(const std::filesystem::path& folder)
{
    return readFileBytes(pathForSpelling(kShotFile, folder), kShotFileSize);
}

} // namespace

std::vector<uint8_t> shotRecordBytes(const ShotRecord& r)
{
    std::vector<uint8_t> out;
    out.reserve(kShotRecordSize);
    appendI16(out, r.valid);
    for (float v : {r.ballX, r.ballZ, r.ballLateralVelocity, r.ballForwardSpeed, r.ballSideSpin, r.ballForwardSpin,
                    r.aimX, r.aimZ, r.power, r.spin, r.aimAngle})
        appendF32(out, v);
    appendAll(out, r.pinInPlay);
    appendAll(out, r.pinTurnAngle);
    for (float v : {r.bowlerX, r.bowlerZ, r.ballLift}) appendF32(out, v);
    appendAll(out, r.frameTotals);
    appendAll(out, r.marks);
    appendAll(out, r.splitFlags);
    appendI16(out, r.ballIndex);
    return out;
}

std::optional<ShotRecord> readShotRecord(ByteReader& reader, ShotKind kind)
{
    ShotRecord r;
    RecordReader in{reader};
    in.i16(r.valid);
    for (float* v : {&r.ballX, &r.ballZ, &r.ballLateralVelocity, &r.ballForwardSpeed, &r.ballSideSpin,
                     &r.ballForwardSpin, &r.aimX, &r.aimZ, &r.power, &r.spin, &r.aimAngle})
        in.f32(*v);
    in.all(r.pinInPlay);
    in.all(r.pinTurnAngle);
    for (float* v : {&r.bowlerX, &r.bowlerZ, &r.ballLift}) in.f32(*v);
    in.all(r.frameTotals);
    in.all(r.marks);
    in.all(r.splitFlags);
    in.i16(r.ballIndex);
    if (!in.ok || !soundRecord(r, kind)) return std::nullopt;
    return r;
}

std::optional<SavedShot> readSavedShot(std::span<const uint8_t> file, ShotKind replayFrom)
{
    ByteReader reader(file);
    std::optional<ShotRecord> atPins = readShotRecord(reader, ShotKind::AtPins);
    if (!atPins) return std::nullopt;
    if (replayFrom == ShotKind::AtPins) return SavedShot{*atPins, std::nullopt};
    std::optional<ShotRecord> atThrow = readShotRecord(reader, ShotKind::AtThrow);
    if (!atThrow) return std::nullopt;
    return SavedShot{*atPins, *atThrow};
}

void captureShot(const GameState& state, const LaneSnapshot& lane, ShotRecord& r)
{
    const BallState& ball = lane.ball;
    const ThrowState& throwing = state.throwing;
    r.ballX = ball.ballX;
    r.ballZ = ball.ballZ;
    r.ballLateralVelocity = ball.ballLateralVelocity;
    r.ballForwardSpeed = ball.ballForwardSpeed;
    r.ballSideSpin = ball.ballSideSpin;
    r.ballForwardSpin = ball.ballForwardSpin;
    r.aimX = throwing.aimX;
    r.aimZ = throwing.aimZ;
    r.power = throwing.power;
    r.spin = throwing.spin;
    r.aimAngle = throwing.aimAngle;
    r.pinInPlay = lane.pinInPlay;
    r.pinTurnAngle = lane.pinTurnAngle;
    r.bowlerX = throwing.bowlerX;
    r.bowlerZ = throwing.bowlerZ;
    r.ballLift = ball.ballLift;
    r.frameTotals = state.score.frameTotals;
    r.marks = state.score.marks;
    r.splitFlags = state.score.splitFlags;
    r.ballIndex = state.delivery.ballIndex;
    r.valid = 1;
}

void takeShotAtPins(GameState& state, const LaneSnapshot& lane) { captureShot(state, lane, state.replay.shotAtPins); }
void takeShotAtThrow(GameState& state) { captureShot(state, snapshotLane(state.lane), state.replay.shotAtThrow); }

void replayFromPins(GameState& state, Assets& assets, Audio& audio, ShotRecord record)
{
    if (record.valid != 1) return;
    installShot(state, assets, record);
    CameraState& camera = state.camera;
    camera.cameraX = 0;
    camera.cameraZ = -(state.lane.ball.ballZ + 15);
    camera.cameraY = 0;
    camera.cameraTargetX = 0;
    camera.cameraTargetY = 0;
    camera.cameraTargetZ = -20;
    state.delivery.pinShotTaken = 1;
    state.lane.ball.ballReleased = 1;
    audio.playSound(SoundRolling, kDefaultVolume, 3 * static_cast<int>(state.lane.ball.ballX));
    state.shots.replayBackupHeld = 1;
}

void replayFromThrow(GameState& state, Assets& assets, Audio&, ShotRecord record)
{
    if (record.valid != 1) return;
    installShot(state, assets, record);
    state.delivery.pinShotTaken = 1;
    state.shots.replayBackupHeld = 1;
    state.tick.hintState = HintNone;
    state.throwing.throwPhase = ThrowPositioning;
    commitThrow(state, assets);
}

void restoreAfterReplay(GameState& state)
{
    if (state.shots.replayBackupHeld != 1) return;
    const ShotRecord& backup = state.replay.replayBackup;
    state.score.frameTotals = backup.frameTotals;
    for (size_t i = 0; i < state.lane.pins.size(); ++i) {
        state.lane.pins[i].inPlay = backup.pinInPlay[i];
        state.lane.pins[i].turnAngle = backup.pinTurnAngle[i];
    }
    state.score.splitFlags = backup.splitFlags;
    state.score.marks = backup.marks;
    state.delivery.ballIndex = backup.ballIndex;
    placePins(state.lane, state.random, lane::kPinDeckY, 0);
    state.shots.replayBackupHeld = 0;
    // The replay's own sheet decided whether the game was over; the real one decides now.
    computeFrameTotals(state);
}

void keepGameForReplay(GameState& state)
{
    captureShot(state, snapshotLane(state.lane), state.replay.replayBackup);
    state.shots.replayBackupHeld = 0;
}

bool saveShots(const GameState& state, const std::filesystem::path& folder)
{
    if (state.replay.shotAtPins.valid != 1) return false;
    std::vector<uint8_t> bytes = shotRecordBytes(state.replay.shotAtPins);
    const std::vector<uint8_t> second = shotRecordBytes(state.replay.shotAtThrow);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return writeFileAtomically(pathForSpelling(kShotFile, folder), bytes);
}

void loadShotAndReplayPins(GameState& state, Assets& assets, Audio& audio, const std::filesystem::path& folder)
{
    const std::optional<std::vector<uint8_t>> bytes = readShotFile(folder);
    if (!bytes) return;
    const std::optional<SavedShot> saved = readSavedShot(*bytes, ShotKind::AtPins);
    if (!saved) return;
    state.replay.shotAtPins = saved->atPins;
    replayFromPins(state, assets, audio, state.replay.shotAtPins);
}

void loadShotAndReplayThrow(GameState& state, Assets& assets, Audio& audio, const std::filesystem::path& folder)
{
    const std::optional<std::vector<uint8_t>> bytes = readShotFile(folder);
    if (!bytes) return;
    const std::optional<SavedShot> saved = readSavedShot(*bytes, ShotKind::AtThrow);
    if (!saved) return;
    state.replay.shotAtPins = saved->atPins;
    state.replay.shotAtThrow = *saved->atThrow;
    replayFromThrow(state, assets, audio, state.replay.shotAtThrow);
}

void replayPinsShot(GameState& state)
{
    if (state.replay.shotAtPins.valid != 1) return;
    state.delivery.ballPhysicsOn = 0;
    state.shots.replayRequest = ReplayPins;
}

void replayThrowShot(GameState& state)
{
    if (state.replay.shotAtThrow.valid != 1) return;
    state.delivery.ballPhysicsOn = 0;
    state.shots.replayRequest = ReplayThrow;
}

void startPendingReplay(GameState& state, Assets& assets, Audio& audio)
{
    ShotState& shots = state.shots;
    if (shots.replayRequest == NoReplay || state.delivery.simulationRan != 0) return;
    if (shots.replayRequest == ReplayPins) replayFromPins(state, assets, audio, state.replay.shotAtPins);
    else if (shots.replayRequest == ReplayThrow) replayFromThrow(state, assets, audio, state.replay.shotAtThrow);
    state.delivery.ballPhysicsOn = 1;
    shots.replayRequest = NoReplay;
}

void invalidateShots(GameState& state)
{
    state.replay.shotAtPins.valid = 0;
    state.replay.shotAtThrow.valid = 0;
}
