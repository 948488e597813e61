// Writes the fuzzers' starting corpus into the folder given: well-formed display
// settings, options, the default high-score table, statistics of a few games, and the
// shot file of a few real deliveries (so the fuzzer starts from records the replay
// accepts).
#include "audio/audio.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "game/shot_replay.h"
#include "game/statistics.h"
#include "game/user_files.h"
#include "headless/headless_lane.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Creates the target's subfolder first, since opening a stream does not make folders. The stream
// is a temporary, so the file is flushed and closed by the end of the statement.
void write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Builds 13 bytes: the sound byte, then three 32-bit values with the low byte first, so 2 becomes
// 02 00 00 00. The cast to unsigned before the shift makes -1 come out as four FF bytes.
std::vector<uint8_t> settings(uint8_t sound, int32_t resolution, int32_t depth, int32_t refresh)
{
    std::vector<uint8_t> out{sound};
    for (int32_t v : {resolution, depth, refresh})
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return out;
}

// Games of the default high-score table's kind: `pins` and a miss in every frame.
ScoreSheet openGame(int16_t pins)
{
    ScoreSheet sheet;
    for (int f = 0; f < kFrames; ++f) {
        sheet.marks[2 * f] = pins;
        sheet.marks[2 * f + 1] = 12;
        // Totals run on from frame to frame: with 9 pins they go 9, 18 and so on up to 90. The
        // pins must stay below 10, as a miss cannot follow a strike.
        sheet.frameTotals[f] = static_cast<int16_t>(pins * (f + 1));
    }
    return sheet;
}

// Gives three names with different histories: ANN has ten finished games with totals 0, 10, up to
// 90, BOB 2 has one game and a practice throw, and CY has practice only.
Statistics someStatistics()
{
    Statistics statistics;
    for (int16_t pins = 0; pins < 10; ++pins) addFinishedGame(statistics, "ANN", openGame(pins));
    addFinishedGame(statistics, "BOB 2", openGame(9));
    addPracticeThrow(statistics, "BOB 2", true, true);
    addPracticeThrow(statistics, "CY", false, false);
    return statistics;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    write(root / "display_settings/default", settings(1, 2, 1, 3));
    write(root / "display_settings/edges", settings(0, 5, 0, 7));
    // Sound 2 and resolution -1 are outside what a parsed setting may hold, so this seed starts
    // the fuzzer on the parser's handling of unusable values.
    write(root / "display_settings/none-selected", settings(2, -1, 2, 8));
    write(root / "user_options/default", userOptionsBytes(UserOptions{}));
    write(root / "user_options/high", userOptionsBytes(UserOptions{4, 5, 49}));
    write(root / "high_scores/default", highScoreBytes(defaultHighScores()));
    write(root / "statistics/empty", statisticsBytes(Statistics{}));
    write(root / "statistics/three", statisticsBytes(someStatistics()));
    HighScoreTable named = defaultHighScores();
    // Empty names sit between filled ones, so the seed covers gaps in the table as well as spaces,
    // digits and a twelve-letter name.
    named.names = {"PLAYER 1", "", "ABCDEFGHIJKL", "A 9", ""};
    write(root / "high_score_names/named", highScoreNameBytes(named));

    SilentAudio audio;
    HeadlessLane lane(audio);
    const ThrowInputs throws[] = {{10, 8, 1, 20}, {0, 0, 0.5f, 0}, {-15, 21, 1, 90}, {15, -21, 0.1f, -45}};
    int n = 0;
    for (const ThrowInputs& inputs : throws) {
        // The same lane serves all four throws, so it is prepared again each time. The records are
        // turned into bytes after the delivery has run and before the next prepare touches the
        // lane.
        lane.prepare(inputs);
        lane.throwBall(inputs);
        lane.runDelivery();
        const ShotReplayState& replay = lane.state().replay;
        // The pins record comes first and the throw record is appended, giving one file with both.
        // The shot record fuzzer stops early when it gets no pins record, so both halves are
        // needed to reach its two replays.
        std::vector<uint8_t> file = shotRecordBytes(replay.shotAtPins);
        const std::vector<uint8_t> second = shotRecordBytes(replay.shotAtThrow);
        file.insert(file.end(), second.begin(), second.end());
        write(root / "shot_record" / ("delivery" + std::to_string(n++)), file);
    }
    return 0;
}
