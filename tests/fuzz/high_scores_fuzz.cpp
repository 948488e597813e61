// libFuzzer target for "highscor.dat": read over the default table, every mark stays
// a mark the scoreboard has a model for and every total a score a game can reach;
// the table written back reads back the same.
#include "game/user_files.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HighScoreTable table = defaultHighScores();
    readHighScores(std::span(data, size), table);
    for (int e = 0; e < kHighScoreEntries; ++e) {
        for (int16_t mark : table.highScoreMarks[e])
            if (mark < -1 || mark > 12) __builtin_trap();
        for (int16_t total : table.highScoreTotals[e])
            if (total < -1 || total > 300) __builtin_trap();
    }

    const std::vector<uint8_t> written = highScoreBytes(table);
    if (written.size() != kHighScoreFileSize) __builtin_trap();
    HighScoreTable again = defaultHighScores();
    readHighScores(written, again);
    if (again.highScoreMarks != table.highScoreMarks || again.highScoreTotals != table.highScoreTotals ||
        again.highScoreSplits != table.highScoreSplits)
        __builtin_trap();
    return 0;
}
