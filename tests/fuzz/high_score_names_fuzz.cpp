// libFuzzer target for "highscor.nam": whatever the bytes, every name read is empty or
// keeps the name rule, and the names written back read back the same.
#include "game/player_names.h"
#include "game/user_files.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HighScoreTable table = defaultHighScores();
    readHighScoreNames(std::span(data, size), table);
    for (const std::string& name : table.names)
        if (!name.empty() && !isCleanPlayerName(name)) __builtin_trap();

    const std::vector<uint8_t> written = highScoreNameBytes(table);
    if (written.size() != kHighScoreNamesFileSize) __builtin_trap();
    HighScoreTable again = defaultHighScores();
    readHighScoreNames(written, again);
    if (again.names != table.names) __builtin_trap();
    return 0;
}
