#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "audio/sound_ids.h"
#include "base/binary_io.h"
#include "game/delivery.h"
#include "game/shot_replay.h"
#include "game/throw.h"
#include "headless/headless_lane.h"
#include "physics/lane.h"
#include "support/recording_audio.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// Every pin's pose and motion, bit for bit. The clink and hit timers are left out:
// they only re-arm sounds, and count from the rack's placement, which a replay redoes.
uint64_t pinsFingerprint(const LaneState& lane)
{
    LaneState poses = lane;
    poses.ball = BallState{};
    for (Pin& pin : poses.pins) {
        pin.clinkTimers.fill(0);
        pin.ballHitTimer = 0;
    }
    return laneFingerprint(poses);
}

template <typename T> T at(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T)); // the test machine is little-endian
    return value;
}

// A throw record: the ball still in the hand, at rest.
TEST(ShotRecordLayout, FieldsSitAtTheirOffsetsAndReadBack)
{
    ShotRecord r;
    r.valid = 1;
    r.ballX = -3.5f;
    r.ballZ = 900.25f;
    r.aimAngle = 2.5f;
    r.power = 0.75f;
    r.spin = -10;
    r.aimX = 4;
    r.aimZ = aimZFor(4);
    for (int i = 0; i < 10; ++i) {
        r.pinInPlay[i] = static_cast<int16_t>(i % 2);
        r.pinTurnAngle[i] = static_cast<int16_t>(30 * i + 1);
        r.frameTotals[i] = static_cast<int16_t>(i * 9);
    }
    r.bowlerX = -13.5f;
    r.bowlerZ = lane::kBallRestZ;
    r.ballLift = lane::kBallLiftAtRelease;
    r.marks.fill(-1);
    r.marks[0] = 10;
    r.splitFlags.fill(-1);
    r.splitFlags[20] = 1;
    r.ballIndex = 20;

    const std::vector<uint8_t> bytes = shotRecordBytes(r);
    ASSERT_EQ(bytes.size(), 204u);
    EXPECT_EQ(at<int16_t>(bytes, 0), 1);
    EXPECT_EQ(at<float>(bytes, 2), -3.5f);
    EXPECT_EQ(at<float>(bytes, 6), 900.25f);
    EXPECT_EQ(at<float>(bytes, 26), 4.0f);
    EXPECT_EQ(at<float>(bytes, 30), aimZFor(4));
    EXPECT_EQ(at<float>(bytes, 34), 0.75f);
    EXPECT_EQ(at<float>(bytes, 42), 2.5f);
    EXPECT_EQ(at<int16_t>(bytes, 46 + 2), 1);
    EXPECT_EQ(at<int16_t>(bytes, 66 + 18), 271);
    EXPECT_EQ(at<float>(bytes, 86), -13.5f);
    EXPECT_EQ(at<float>(bytes, 90), lane::kBallRestZ);
    EXPECT_EQ(at<float>(bytes, 94), lane::kBallLiftAtRelease);
    EXPECT_EQ(at<int16_t>(bytes, 98 + 18), 81);
    EXPECT_EQ(at<int16_t>(bytes, 118), 10);
    EXPECT_EQ(at<int16_t>(bytes, 160 + 40), 1);
    EXPECT_EQ(at<int16_t>(bytes, 202), 20);

    ByteReader reader(bytes);
    const std::optional<ShotRecord> back = readShotRecord(reader, ShotKind::AtThrow);
    ASSERT_TRUE(back);
    EXPECT_EQ(shotRecordBytes(*back), bytes);
}

// A delivery in the first frame's second ball: the first left pins 7, 8 and 10 off
// the deck.
class ShotReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        lane.prepare(inputs);
        GameState& s = lane.state();
        s.score.marks[0] = 7;
        s.delivery.ballIndex = 1;
        for (int pin : {6, 7, 9}) s.lane.pins[pin].inPlay = 0;
        lane.throwBall(inputs);
        lane.runDelivery();
        ASSERT_TRUE(lane.deliveryRecorded());
        originalLane = laneFingerprint(s.lane);
        originalPins = pinsFingerprint(s.lane);
        originalDown = countPinsDown(s.lane);
    }

    // What the pinsetter cycle leaves for the next delivery: the standing pins, the
    // scored sheet, the lane prepared.
    void readyForNextDelivery()
    {
        GameState& s = lane.state();
        placePins(s.lane, s.random, lane::kPinDeckY, 0);
        s.score.marks[1] = 1;
        s.score.frameTotals[0] = 8;
        s.delivery.ballIndex = 2;
        prepareDelivery(s, lane.assets());
        keepGameForReplay(s);
        ready = s;
    }
    void press(uint8_t key)
    {
        lane.state().input.keys[key] = 1;
        lane.tick();
        lane.state().input.keys[key] = 0;
    }
    // After the replay's delivery: the pinsetter cycle puts the standing pins back
    // upright and prepares the next delivery, where the real game returns.
    void expectRestored()
    {
        GameState& s = lane.state();
        placePins(s.lane, s.random, lane::kPinDeckY, 0);
        prepareDelivery(s, lane.assets());
        restoreAfterReplay(s);
        EXPECT_EQ(s.shots.replayBackupHeld, 0);
        EXPECT_EQ(s.score.marks, ready.score.marks);
        EXPECT_EQ(s.score.frameTotals, ready.score.frameTotals);
        EXPECT_EQ(s.score.splitFlags, ready.score.splitFlags);
        EXPECT_EQ(s.delivery.ballIndex, ready.delivery.ballIndex);
        EXPECT_EQ(pinsFingerprint(s.lane), pinsFingerprint(ready.lane));
    }

    RecordingAudio audio;
    HeadlessLane lane{audio};
    ThrowInputs inputs{.ballX = 8, .aimX = -2, .power = 0.7f, .spin = -10, .aimAngle = {}, .seed = 9};
    uint64_t originalLane = 0;
    uint64_t originalPins = 0;
    int originalDown = 0;
    GameState ready;
};

TEST_F(ShotReplay, BothRecordsAreTakenInTheDelivery)
{
    const ShotReplayState& r = lane.state().replay;
    EXPECT_EQ(r.shotAtThrow.valid, 1);
    EXPECT_EQ(r.shotAtThrow.ballZ, lane::kBallRestZ);
    EXPECT_EQ(r.shotAtThrow.power, inputs.power);
    EXPECT_EQ(r.shotAtPins.valid, 1);
    EXPECT_LT(r.shotAtPins.ballZ, 200);
    EXPECT_GT(r.shotAtPins.ballZ, 190);
    EXPECT_EQ(r.shotAtPins.pinInPlay, (std::array<int16_t, 10>{1, 1, 1, 1, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(r.shotAtPins.marks[0], 7);
    EXPECT_EQ(r.shotAtPins.ballIndex, 1);
    EXPECT_GT(originalDown, 3); // the ball reached pins
    EXPECT_LT(originalDown, 10);
}

TEST_F(ShotReplay, ReplayFromPinsWaitsForTheStoppedSimulationAndReproducesThePins)
{
    readyForNextDelivery();
    GameState& s = lane.state();
    s.delivery.ballPhysicsOn = 1;
    s.delivery.simulationRan = 1; // the ball of the last delivery still rolled
    press('R');
    EXPECT_EQ(s.shots.replayRequest, ReplayPins);
    EXPECT_EQ(s.delivery.simulationRan, 0);
    lane.tick();
    EXPECT_EQ(s.shots.replayRequest, NoReplay);
    EXPECT_EQ(s.shots.replayBackupHeld, 1);
    EXPECT_EQ(s.delivery.ballPhysicsOn, 1);
    EXPECT_EQ(s.score.marks[1], -1); // the replayed delivery's own sheet
    EXPECT_EQ(audio.callsOf(RecordingAudio::Op::Play, SoundRolling).back().pan,
              3 * static_cast<int>(s.replay.shotAtPins.ballX));

    lane.runDelivery();
    ASSERT_TRUE(lane.deliveryRecorded());
    EXPECT_EQ(pinsFingerprint(s.lane), originalPins);
    EXPECT_EQ(countPinsDown(s.lane), originalDown);
    expectRestored();
}

TEST_F(ShotReplay, ReplayFromThrowRunsTheWholeDeliveryAgainBitForBit)
{
    readyForNextDelivery();
    press('T');
    lane.tick();
    GameState& s = lane.state();
    EXPECT_EQ(s.throwing.throwStarted, 1);
    EXPECT_EQ(s.tick.hintState, 0);
    lane.runDelivery();
    ASSERT_TRUE(lane.deliveryRecorded());
    EXPECT_EQ(laneFingerprint(s.lane), originalLane);
    expectRestored();
}

TEST_F(ShotReplay, SeveralReplaysInARowKeepTheFirstBackup)
{
    readyForNextDelivery();
    GameState& s = lane.state();
    press('R');
    lane.tick();
    const std::vector<uint8_t> backup = shotRecordBytes(s.replay.replayBackup);
    lane.runDelivery();
    press('T');
    lane.tick();
    lane.runDelivery();
    press('R');
    lane.tick();
    EXPECT_EQ(shotRecordBytes(s.replay.replayBackup), backup);
    lane.runDelivery();
    EXPECT_EQ(pinsFingerprint(s.lane), originalPins);
    expectRestored();
}

// As after the fetch click, with the simulation off: R and T without a record to
// replay leave it off, so the throw click is still taken.
TEST_F(ShotReplay, InvalidRecordsReplayNothingAndLeaveTheSimulationAlone)
{
    readyForNextDelivery();
    GameState& s = lane.state();
    s.replay.shotAtPins.valid = 0;
    s.replay.shotAtThrow.valid = 0;
    s.delivery.ballPhysicsOn = 0;
    for (uint8_t key : {'T', 'R'}) {
        press(key);
        lane.tick();
        EXPECT_EQ(s.shots.replayRequest, NoReplay) << key;
        EXPECT_EQ(s.shots.replayBackupHeld, 0) << key;
        EXPECT_EQ(s.delivery.ballPhysicsOn, 0) << key;
        EXPECT_EQ(s.lane.ball.ballZ, lane::kBallRestZ) << key;
    }
}

class ShotFile : public ShotReplay {
protected:
    void SetUp() override
    {
        ShotReplay::SetUp();
        previous = fs::current_path();
        fs::current_path(folder.path());
    }
    void TearDown() override { fs::current_path(previous); }

    struct Snapshot {
        uint64_t lane;
        ScoreSheet score;
        std::vector<uint8_t> pins, atThrow;
        int16_t held;
        uint8_t physicsOn;
        CameraState camera;
    };
    Snapshot snapshot()
    {
        const GameState& s = lane.state();
        return {laneFingerprint(s.lane), s.score, shotRecordBytes(s.replay.shotAtPins),
                shotRecordBytes(s.replay.shotAtThrow), s.shots.replayBackupHeld, s.delivery.ballPhysicsOn,
                s.camera};
    }
    void expectUnchanged(const Snapshot& a, const std::string& what)
    {
        const Snapshot b = snapshot();
        EXPECT_EQ(a.lane, b.lane) << what;
        EXPECT_EQ(a.score.marks, b.score.marks) << what;
        EXPECT_EQ(a.pins, b.pins) << what;
        EXPECT_EQ(a.atThrow, b.atThrow) << what;
        EXPECT_EQ(a.held, b.held) << what;
        EXPECT_EQ(a.physicsOn, b.physicsOn) << what;
        EXPECT_EQ(a.camera.cameraZ, b.camera.cameraZ) << what;
    }

    TempFolder folder;
    fs::path previous;
};

TEST_F(ShotFile, SaveWritesBothRecordsAndLoadReplaysThem)
{
    press('S');
    const std::vector<uint8_t> bytes = readAll(folder / kShotFile);
    ASSERT_EQ(bytes.size(), 408u);
    std::vector<uint8_t> expected = shotRecordBytes(lane.state().replay.shotAtPins);
    const std::vector<uint8_t> second = shotRecordBytes(lane.state().replay.shotAtThrow);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(bytes, expected);

    // Another run: a new game on the lane, then L plays the saved pins record, with
    // the simulation left as it was (off, so the ball waits for R).
    lane.prepare(ThrowInputs{});
    GameState& s = lane.state();
    s.delivery.ballPhysicsOn = 0;
    press('L');
    EXPECT_EQ(shotRecordBytes(s.replay.shotAtPins), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 204));
    EXPECT_EQ(s.shots.replayBackupHeld, 1);
    EXPECT_EQ(s.lane.ball.ballReleased, 1);
    EXPECT_EQ(s.delivery.ballPhysicsOn, 0);
    const float z = s.lane.ball.ballZ;
    lane.step();
    EXPECT_EQ(s.lane.ball.ballZ, z);
    press('R');
    lane.tick();
    lane.runDelivery();
    EXPECT_EQ(pinsFingerprint(s.lane), originalPins);

    // K plays the throw record of the same file.
    lane.prepare(ThrowInputs{});
    press('K');
    lane.state().delivery.ballPhysicsOn = 1;
    lane.runDelivery();
    EXPECT_EQ(laneFingerprint(lane.state().lane), originalLane);
}

std::string runSimulator(const std::string& arguments)
{
    const std::string command = std::string(KEGRUSH_GAME_DIR) + "/kegrush-sim " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// The simulator's replay runs the saved shot to the same outcome as the game.
TEST_F(ShotFile, SimulatorReplaysTheSavedShot)
{
    press('S');
    const std::string file = "'" + (folder / kShotFile).string() + "'";
    char hash[40];
    std::snprintf(hash, sizeof hash, "\"stateHash\":\"%016llx\"", static_cast<unsigned long long>(originalLane));
    EXPECT_NE(runSimulator("replay " + file + " --from throw").find(hash), std::string::npos);
    const std::string fromPins = runSimulator("replay " + file);
    EXPECT_NE(fromPins.find("\"pinsDown\":" + std::to_string(originalDown)), std::string::npos) << fromPins;

    // As the L key: the pins record alone will do for a replay from it, not from the throw.
    const std::vector<uint8_t> saved = readAll(folder / kShotFile);
    folder.write(kShotFile, std::vector<uint8_t>(saved.begin(), saved.begin() + 204));
    const std::string pinsOnly = runSimulator("replay " + file);
    EXPECT_NE(pinsOnly.find("\"pinsDown\":" + std::to_string(originalDown)), std::string::npos) << pinsOnly;
    EXPECT_NE(runSimulator("replay " + file + " --from throw").find("is not a saved shot"), std::string::npos);
    folder.write(kShotFile, std::vector<uint8_t>(saved.begin(), saved.begin() + 150));
    EXPECT_NE(runSimulator("replay " + file).find("is not a saved shot"), std::string::npos);
    folder.write(kShotFile, std::vector<uint8_t>(300, 0)); // a sound record marked empty
    EXPECT_NE(runSimulator("replay " + file).find("holds no shot"), std::string::npos);
}

// The checks hold every throw the meters can give: the limits of aim, power and spin
// from both edges of the lane, the fastest straight ball, and a ball that crosses the
// shot line in the step it leaves the lane for the gutter.
TEST(ShotRecordChecks, RecordsOfEveryThrowAtTheMetersLimitsAreSound)
{
    SilentAudio audio;
    HeadlessLane lane(audio);
    std::vector<ThrowInputs> throws{{.ballX = 0, .aimX = 0, .power = 1, .spin = 0, .aimAngle = {}, .seed = 1},
                                    {.ballX = -14, .aimX = -14, .power = 0, .spin = 30, .aimAngle = {}, .seed = 1}};
    for (float ballX : {-21.0f, 21.0f})
        for (float aimX : {-21.0f, 21.0f})
            for (float power : {0.0f, 1.0f})
                for (float spin : {-45.0f, 90.0f})
                    throws.push_back({.ballX = ballX, .aimX = aimX, .power = power, .spin = spin, .aimAngle = {}, .seed = 1});
    for (const ThrowInputs& in : throws) {
        lane.prepare(in);
        lane.throwBall(in);
        lane.runDelivery();
        std::vector<uint8_t> file = shotRecordBytes(lane.state().replay.shotAtPins);
        const std::vector<uint8_t> second = shotRecordBytes(lane.state().replay.shotAtThrow);
        file.insert(file.end(), second.begin(), second.end());
        EXPECT_TRUE(readSavedShot(file, ShotKind::AtThrow))
            << "ball x " << in.ballX << ", aim " << in.aimX << ", power " << in.power << ", spin " << in.spin;
    }
}

TEST_F(ShotFile, SaveWritesNothingBeforeTheBallReachedThePins)
{
    lane.prepare(inputs);
    press('S');
    EXPECT_FALSE(fs::exists(folder / kShotFile));
}

// A short or damaged file leaves the game exactly as it was, for both keys; damage in
// the second record stops only K.
TEST_F(ShotFile, ShortOrDamagedFilesAreRefusedWhole)
{
    press('S');
    const std::vector<uint8_t> good = readAll(folder / kShotFile);
    readyForNextDelivery();

    auto withI16 = [&](size_t offset, int16_t value) {
        std::vector<uint8_t> b = good;
        b[offset] = static_cast<uint8_t>(value & 0xff);
        b[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
        return b;
    };
    auto withF32 = [&](size_t offset, float value) {
        std::vector<uint8_t> b = good;
        const auto bits = std::bit_cast<uint32_t>(value);
        for (int k = 0; k < 4; ++k) b[offset + k] = static_cast<uint8_t>(bits >> (8 * k));
        return b;
    };
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        bool pinsKeyWorks;
    };
    const std::vector<Case> cases{
        {"empty", {}, false},
        {"half a record", std::vector<uint8_t>(good.begin(), good.begin() + 100), false},
        {"one record and a bit", std::vector<uint8_t>(good.begin(), good.begin() + 300), true},
        {"valid flag 7", withI16(0, 7), false},
        {"ball off the lane", withF32(2, 50), false},
        {"ball z not a number", withF32(6, std::numeric_limits<float>::quiet_NaN()), false},
        {"power infinite", withF32(34, std::numeric_limits<float>::infinity()), false},
        {"pin flag 2", withI16(46 + 4, 2), false},
        {"turn angle 400", withI16(66, 400), false},
        {"total 301", withI16(98 + 2, 301), false},
        {"mark 14", withI16(118 + 6, 14), false},
        {"mark -2", withI16(118, -2), false},
        {"split flag 5", withI16(160, 5), false},
        {"delivery slot 21", withI16(202, 21), false},
        {"second record: mark 13", withI16(204 + 118, 13), true},
        // Values no throw gives, which would leave the ball short of the back wall or
        // send it where the physics never goes.
        {"forward speed 0", withF32(14, 0), false},
        {"forward speed -999999", withF32(14, -999999), false},
        {"forward speed 1e6", withF32(14, 1e6f), false},
        {"forward spin backwards", withF32(22, -4), false},
        {"side spin 100", withF32(18, 100), false},
        {"ball far from the shot line", withF32(6, 500), false},
        {"ball still dropping at the pins", withF32(94, 5), false},
        {"aim target off its arc", withF32(30, 589), false},
        {"aim angle 80", withF32(42, 80), false},
        {"bowler beyond the lane", withF32(86, 200), false},
        {"second record: ball past the foul line", withF32(204 + 6, 500), true},
        {"second record: ball moving in the hand", withF32(204 + 14, 3), true},
    };
    for (const Case& c : cases) {
        folder.write(kShotFile, c.bytes);
        for (uint8_t key : {'L', 'K'}) {
            const Snapshot before = snapshot();
            // The keys' actions without the tick around them, so nothing else moves.
            if (key == 'L') loadShotAndReplayPins(lane.state(), lane.assets(), audio, folder.path());
            else loadShotAndReplayThrow(lane.state(), lane.assets(), audio, folder.path());
            if (key == 'L' && c.pinsKeyWorks) {
                EXPECT_EQ(lane.state().shots.replayBackupHeld, 1) << c.what;
                lane.state() = ready;
                continue;
            }
            expectUnchanged(before, c.what + (key == 'L' ? " (L)" : " (K)"));
        }
    }
}
} // namespace
