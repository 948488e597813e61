#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "game/user_files.h"
#include "physics/step.h"

struct GameState;
struct Assets;
class Audio;
class ByteReader;

// A snapshot of one delivery: enough to put ball, meters, bowler, the rack and the
// score sheet back as they were. In "saveshot.000" a record is 204 bytes, packed,
// little-endian, the fields in this order.
struct ShotRecord {
    int16_t valid = 0; // 1 when the record holds a shot
    float ballX = 0;
    float ballZ = 0;
    float ballLateralVelocity = 0;
    float ballForwardSpeed = 0;
    float ballSideSpin = 0;
    float ballForwardSpin = 0;
    float aimX = 0;
    float aimZ = 0;
    float power = 0;
    float spin = 0;
    float aimAngle = 0;
    std::array<int16_t, 10> pinInPlay{};
    std::array<int16_t, 10> pinTurnAngle{}; // whole degrees about the vertical
    float bowlerX = 0;
    float bowlerZ = 0;
    float ballLift = 0; // above the rolling height
    std::array<int16_t, kFrames> frameTotals{};
    std::array<int16_t, kDeliveries> marks{};
    std::array<int16_t, kDeliveries> splitFlags{};
    int16_t ballIndex = 0;
};

inline constexpr size_t kShotRecordSize = 204;
inline constexpr size_t kShotFileSize = 2 * kShotRecordSize;
inline constexpr char kShotFile[] = "saveshot.000";

enum ReplayRequest : int16_t { NoReplay = 0, ReplayPins = 1, ReplayThrow = 2 };

// The two shot records of the current delivery and a replay in progress.
struct ShotState {
    int16_t replayRequest = 0;
    int16_t replayBackupHeld = 0; // the real game is put aside while a replay runs
};

// The two snapshots of the current delivery, and the real game put aside while a
// replay runs (the request and the held flag are in ShotState).
struct ShotReplayState {
    ShotRecord shotAtThrow; // at the throw click, before the throw is committed
    ShotRecord shotAtPins;  // when the ball first comes within 200 of the head pin
    ShotRecord replayBackup;
    // One latch per shot key: S, L, K, R, T act once per press.
    std::array<uint8_t, 5> keyLatches{};
};

// The two records a delivery takes: at the throw click (the ball still in the hand) and
// as the ball passes the shot line on its way to the pins.
enum class ShotKind { AtPins, AtThrow };

std::vector<uint8_t> shotRecordBytes(const ShotRecord& record);
// The next 204 bytes as a record of the given kind. Nothing when they are short, or
// when a value lies outside what the game can capture in such a record (pins' flags
// and turns, marks and totals, the delivery slot, a ball off the lane or not where the
// capture takes it, meters outside their travel, a ball's speed or spin no throw gives,
// a value that is not a finite number): installing such a record would index the mark
// models or leave the ball where it never reaches the back wall.
std::optional<ShotRecord> readShotRecord(ByteReader& reader, ShotKind kind);

// What a replay takes from the bytes of "saveshot.000": from the pins record (the L key)
// the first record alone, so 204 bytes will do; from the throw record (K) both. Nothing
// unless every record it needs is whole and sound. The game's keys and the simulator's
// replay both go by this.
struct SavedShot {
    ShotRecord atPins;
    std::optional<ShotRecord> atThrow; // read only to replay from the throw record
};
std::optional<SavedShot> readSavedShot(std::span<const uint8_t> file, ShotKind replayFrom);

// Fills every field: ball and rack from the snapshot, the rest from the state; valid = 1.
void captureShot(const GameState& state, const LaneSnapshot& lane, ShotRecord& record);
// The capture the lane step asks for, once per delivery when the ball passes z 200,
// from the lane as it was at that moment.
void takeShotAtPins(GameState& state, const LaneSnapshot& lane);
// The throw click's capture, just before the throw is committed.
void takeShotAtThrow(GameState& state);

// Install a record and run it like a normal delivery; the real game waits as it was
// last kept (keepGameForReplay) until the replays end. Both do nothing unless the
// record is valid.
// From the pins record the ball rolls on from 200 in front of the pins; from the
// throw record the bowler's run-up starts again from the recorded meters.
void replayFromPins(GameState& state, Assets& assets, Audio& audio, ShotRecord record);
void replayFromThrow(GameState& state, Assets& assets, Audio& audio, ShotRecord record);
// At the end of the pinsetter cycle, where the next delivery is prepared: after a
// replay the real game's sheet and rack come back, and with them whether it is over.
void restoreAfterReplay(GameState& state);
// The real game as a replay will put it back: taken whenever the lane has been made
// ready for the game's next delivery, and once the cycle after its last delivery has
// finished. A replay may start at any moment of a delivery, even while pins fall, so
// the game is kept from before that delivery began. Keeping the game also drops a
// replay's saved game: a replay that completed the game has become the game.
void keepGameForReplay(GameState& state);

// "saveshot.000" holds the pins record then the throw record, 408 bytes. S writes
// nothing unless the pins record is valid. L and K install records only when the
// file holds them whole and sound (L the first one, K both), and then replay; a
// short or damaged file leaves the game as it was.
// These are the keys S, L and K; the ball's simulation is left as it was.
bool saveShots(const GameState& state, const std::filesystem::path& folder = ".");
void loadShotAndReplayPins(GameState& state, Assets& assets, Audio& audio, const std::filesystem::path& folder = ".");
void loadShotAndReplayThrow(GameState& state, Assets& assets, Audio& audio, const std::filesystem::path& folder = ".");
// R and T: the simulation stops and the replay waits until the physics step has seen
// it stopped. Both ask only when their record is valid: switching the simulation back
// on with nothing to replay would leave a fetched ball's throw click refused.
void replayPinsShot(GameState& state);
void replayThrowShot(GameState& state);
// Starts a pending R or T replay once the simulation has stopped, then switches the
// simulation on.
void startPendingReplay(GameState& state, Assets& assets, Audio& audio);
// A new game: both records invalid.
void invalidateShots(GameState& state);
