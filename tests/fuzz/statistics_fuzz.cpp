// libFuzzer target for "stats.dat": a file is taken whole or refused, and one taken
// is exactly what the game writes for what was read, so every figure in it is one
// the game can reach. A perfect game added to the first name and a practice throw
// to the last (the figures near their caps) still write a file that reads back.
#include "game/scoring.h"
#include "game/statistics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {
ScoreSheet perfectGame()
{
    ScoreSheet sheet;
    for (int f = 0; f < kFrames - 1; ++f) sheet.marks[2 * f] = 10;
    sheet.marks[18] = sheet.marks[19] = sheet.marks[20] = 10;
    for (int f = 0; f < kFrames; ++f) sheet.frameTotals[f] = static_cast<int16_t>(30 * (f + 1));
    return sheet;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    StatisticsRead read = readStatistics(bytes);
    if (!read.damage.empty()) {
        if (!read.statistics.players.empty()) __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> written = statisticsBytes(read.statistics);
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) __builtin_trap();

    Statistics& statistics = read.statistics;
    if (statistics.players.empty()) return 0;
    const std::string last = statistics.players.back().name;
    addFinishedGame(statistics, statistics.players.front().name, perfectGame());
    addPracticeThrow(statistics, last, true, true);
    const size_t players = statistics.players.size();
    const StatisticsRead again = readStatistics(statisticsBytes(statistics));
    if (!again.damage.empty() || again.statistics.players.size() != players) __builtin_trap();
    for (const PlayerStatistics& player : again.statistics.players) {
        if (strikePercentage(player) > 100 || sparePercentage(player) > 100 || splitPercentage(player) > 100 ||
            practiceSparePercentage(player) > 100 || practiceSplitPercentage(player) > 100 ||
            averageScore(player) > 300 || firstBallAverage(player) > 10)
            __builtin_trap();
    }
    return 0;
}
