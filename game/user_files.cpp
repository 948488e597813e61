/*
 * Turns the player's options, the high scores and the ball page's players into fixed layouts of
 * bytes and back, and loads and saves them as files. The load functions fetch bytes through
 * readUserFile and hand them to a read function that checks each value, while the save functions
 * build the bytes and write them atomically. Each pair of reader and writer must keep the same
 * field order, since the files carry no tags or version. Options and scores are repaired value by
 * value, but a players file is taken whole or refused.
 */
#include "game/user_files.h"

#include <algorithm>
#include <numeric>

#include "base/binary_io.h"
#include "base/paths.h"
#include "game/player_names.h"
#include "game/players.h"

#include <cstdio>

namespace {
// Fills a row in place and stops where the bytes run out, so the remaining elements keep what the
// caller had put there. A value outside the bounds becomes -1: with the mark bounds, 13 is stored
// as -1 while 12 stays.
template <size_t N>
void readRow(ByteReader& reader, std::array<int16_t, N>& row, int16_t lowest, int16_t highest)
{
    for (int16_t& value : row) {
        std::optional<int16_t> stored = reader.i16();
        if (!stored) return;
        value = (*stored < lowest || *stored > highest) ? int16_t{-1} : *stored;
    }
}

template <size_t N>
void appendRow(std::vector<uint8_t>& out, const std::array<int16_t, N>& row)
{
    for (int16_t value : row) appendI16(out, value);
}

constexpr int16_t kLowestMark = -1;
constexpr int16_t kHighestMark = 12;
constexpr int16_t kLowestTotal = -1;
constexpr int16_t kHighestTotal = 300;
// These bounds span the whole 16-bit range, so readRow passes split flags through unchanged.
constexpr int16_t kLowestFlag = INT16_MIN;
constexpr int16_t kHighestFlag = INT16_MAX;

// Ranking a new game moves every row from its place on down by one and drops the last,
// which keeps only an ordered table whole. Rows of equal totals keep their order.
void orderByFinalTotal(HighScoreTable& table)
{
    // Sorts row numbers first, then moves marks, totals, splits and names by the same numbers so
    // each game stays together. Final totals 90, 150, 120, 150, 60 give the order 1, 3, 2, 0, 4.
    std::array<int, kHighScoreEntries> rows{};
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&table](int a, int b) {
        return table.highScoreTotals[a][kFrames - 1] > table.highScoreTotals[b][kFrames - 1];
    });
    // Rows are taken from a copy, because writing row 0 in place would destroy a game that a later
    // row may still need.
    const HighScoreTable read = table;
    for (int e = 0; e < kHighScoreEntries; ++e) {
        table.highScoreMarks[e] = read.highScoreMarks[rows[e]];
        table.highScoreTotals[e] = read.highScoreTotals[rows[e]];
        table.highScoreSplits[e] = read.highScoreSplits[rows[e]];
        table.names[e] = read.names[rows[e]];
    }
}

std::filesystem::path namesFileBeside(const std::filesystem::path& tableFile)
{
    // A bare file name has an empty parent path, which here means the current folder.
    const std::filesystem::path folder = tableFile.parent_path();
    return pathForSpelling(kHighScoreNamesFile, folder.empty() ? std::filesystem::path(".") : folder);
}

// One row of the names file: the name, then zero bytes to the end of the row.
std::string nameInRow(std::span<const uint8_t> row)
{
    // A name may fill the row with no zero byte at all. Once a zero is met only zeros may follow,
    // so A, B, 0, C gives an empty name and not AB.
    std::string name;
    size_t at = 0;
    for (; at < row.size() && row[at] != 0; ++at) name += static_cast<char>(row[at]);
    for (; at < row.size(); ++at)
        if (row[at] != 0) return {};
    return isCleanPlayerName(name) ? name : std::string{};
}

// A missing file is the first start; one that is there but cannot be read is worth
// a line, since its values are lost at the next save.
std::optional<std::vector<uint8_t>> readUserFile(const std::filesystem::path& path, size_t size)
{
    // The refusal text is what separates a file that could not be read from one that is simply
    // missing; the caller gets no bytes in both cases.
    std::string refusal;
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(path, size, &refusal);
    if (!bytes && !refusal.empty()) {
        std::fprintf(stderr, "kegrush: %s is not read (%s); the defaults stay\n", path.c_str(), refusal.c_str());
    }
    return bytes;
}
} // namespace

void readUserOptions(std::span<const uint8_t> bytes, UserOptions& options)
{
    // A value out of range takes the default, but a value the bytes don't reach keeps what the
    // caller passed in. A stored house size of 7 becomes 1, whatever it was before.
    const UserOptions defaults;
    ByteReader reader(bytes);
    if (std::optional<int16_t> value = reader.i16()) {
        options.houseSize = (*value >= 0 && *value <= 4) ? *value : defaults.houseSize;
    }
    if (std::optional<int16_t> value = reader.i16()) {
        options.musicVolume = (*value >= 0 && *value <= 5) ? *value : defaults.musicVolume;
    }
    // The ball choice is checked later against the balls actually found.
    if (std::optional<int16_t> value = reader.i16()) options.ballChoice = *value;
}

std::vector<uint8_t> userOptionsBytes(const UserOptions& options)
{
    // Three 16-bit values make the 6 bytes of kUserOptionsSize, in the order readUserOptions takes
    // them.
    std::vector<uint8_t> out;
    appendI16(out, options.houseSize);
    appendI16(out, options.musicVolume);
    appendI16(out, options.ballChoice);
    return out;
}

HighScoreTable defaultHighScores()
{
    HighScoreTable table;
    for (int e = 0; e < kHighScoreEntries; ++e) {
        // Pins fall from 5 in row 0 to 1 in row 4, so final totals run 50, 40, 30, 20, 10 and the
        // table starts out in ranking order.
        auto pins = static_cast<int16_t>(kHighScoreEntries - e);
        for (int f = 0; f < kFrames; ++f) {
            table.highScoreMarks[e][2 * f] = pins;
            table.highScoreMarks[e][2 * f + 1] = 12;
            table.highScoreTotals[e][f] = static_cast<int16_t>(pins * (f + 1));
        }
        // The frame loop fills slots 0 to 19; the tenth frame's third delivery was not bowled.
        table.highScoreMarks[e][20] = -1;
        table.highScoreSplits[e].fill(-1);
    }
    return table;
}

void readHighScores(std::span<const uint8_t> bytes, HighScoreTable& table)
{
    // Marks and totals alternate game by game, and the splits of all games follow as one block.
    // That is 5 * (21 + 10 + 21) values of 2 bytes, the 520 of kHighScoreFileSize.
    ByteReader reader(bytes);
    for (int e = 0; e < kHighScoreEntries; ++e) {
        readRow(reader, table.highScoreMarks[e], kLowestMark, kHighestMark);
        readRow(reader, table.highScoreTotals[e], kLowestTotal, kHighestTotal);
    }
    for (int e = 0; e < kHighScoreEntries; ++e) readRow(reader, table.highScoreSplits[e], kLowestFlag, kHighestFlag);
    // Sorting also moves table.names, so names must already be in file order when this function is
    // called.
    orderByFinalTotal(table);
}

std::vector<uint8_t> highScoreBytes(const HighScoreTable& table)
{
    std::vector<uint8_t> out;
    for (int e = 0; e < kHighScoreEntries; ++e) {
        appendRow(out, table.highScoreMarks[e]);
        appendRow(out, table.highScoreTotals[e]);
    }
    // Splits go in a second loop to match the layout readHighScores expects; joining the loops
    // would break existing files.
    for (int e = 0; e < kHighScoreEntries; ++e) appendRow(out, table.highScoreSplits[e]);
    return out;
}

void readHighScoreNames(std::span<const uint8_t> bytes, HighScoreTable& table)
{
    // Cleared before the size check, so a refused file leaves no earlier names beside the new
    // scores.
    table.names.fill({});
    if (bytes.size() != kHighScoreNamesFileSize) return;
    for (size_t e = 0; e < kHighScoreEntries; ++e)
        table.names[e] = nameInRow(bytes.subspan(e * kHighScoreNameBytes, kHighScoreNameBytes));
}

std::vector<uint8_t> highScoreNameBytes(const HighScoreTable& table)
{
    std::vector<uint8_t> out(kHighScoreNamesFileSize, 0);
    for (size_t e = 0; e < kHighScoreEntries; ++e) {
        const std::string& name = table.names[e];
        // A skipped name leaves its row all zeros, which nameInRow reads back as empty, and the
        // rows after it keep their places.
        if (!isCleanPlayerName(name)) continue;
        std::copy(name.begin(), name.end(), out.begin() + static_cast<std::ptrdiff_t>(e * kHighScoreNameBytes));
    }
    return out;
}

// The header writes the number of players as a plain 4; this stops the build if kMaxPlayers moves
// away from it.
static_assert(kPlayersFileSize == 2 + kMaxPlayers * kPlayersRowSize);

bool readPlayers(std::span<const uint8_t> bytes, PlayersState& players, int ballCount)
{
    // The exact size is settled first, which is why the 16-bit reads below can be dereferenced
    // without a check.
    if (bytes.size() != kPlayersFileSize) return false;
    ByteReader reader(bytes.first(2));
    const int16_t count = *reader.i16();
    if (count < 1 || count > kMaxPlayers) return false;
    // Rows are read into a copy, so a bad name in the last row leaves the caller's players
    // untouched.
    PlayersState read = players;
    read.playerCount = count;
    // All the rows must hold a valid name, even those beyond playerCount.
    for (size_t p = 0; p < kMaxPlayers; ++p) {
        const std::span<const uint8_t> row = bytes.subspan(2 + p * kPlayersRowSize, kPlayersRowSize);
        Player& player = read.players[p];
        player.name = nameInRow(row.first(kPlayerNameLength));
        if (player.name.empty()) return false;
        ByteReader ball(row.subspan(kPlayerNameLength));
        const int16_t design = *ball.i16();
        // The first player keeps the ball already given. For the others, design 7 with 5 balls
        // found becomes 0.
        if (p > 0) player.ballChoice = design >= 0 && design < ballCount ? design : int16_t{0};
    }
    players = std::move(read);
    return true;
}

std::vector<uint8_t> playersBytes(const PlayersState& players)
{
    std::vector<uint8_t> out;
    appendI16(out, players.playerCount);
    for (size_t p = 0; p < kMaxPlayers; ++p) {
        // finishedName also gets the player's index. The loop below writes exactly
        // kPlayerNameLength bytes, so the ball design stays at a fixed offset in the row.
        const std::string name = finishedName(players.players[p].name, static_cast<int>(p));
        for (size_t c = 0; c < kPlayerNameLength; ++c)
            out.push_back(c < name.size() ? static_cast<uint8_t>(name[c]) : uint8_t{0});
        appendI16(out, players.players[p].ballChoice);
    }
    return out;
}

void loadUserOptions(const std::filesystem::path& path, UserOptions& options)
{
    if (std::optional<std::vector<uint8_t>> bytes = readUserFile(path, kUserOptionsSize)) readUserOptions(*bytes, options);
}

bool saveUserOptions(const std::filesystem::path& path, const UserOptions& options)
{
    return writeFileAtomically(path, userOptionsBytes(options));
}

void loadHighScores(const std::filesystem::path& path, HighScoreTable& table)
{
    // The caller's table is replaced at once, so without a readable file it holds the defaults
    // with empty names, and a short file is completed from the default rows.
    table = defaultHighScores();
    std::optional<std::vector<uint8_t>> bytes = readUserFile(path, kHighScoreFileSize);
    if (!bytes) return;
    // The names first, so that putting the rows in order moves them too; one byte over
    // the size tells a long file from a whole one.
    if (std::optional<std::vector<uint8_t>> names = readUserFile(namesFileBeside(path), kHighScoreNamesFileSize + 1))
        readHighScoreNames(*names, table);
    readHighScores(*bytes, table);
}

bool saveHighScores(const std::filesystem::path& path, const HighScoreTable& table)
{
    // The table goes first: if it fails, the old names file is left alone and the caller gets
    // false. A failure of the names alone still returns true.
    if (!writeFileAtomically(path, highScoreBytes(table))) return false;
    // Losing the names costs only the names: the table itself was written.
    const std::filesystem::path names = namesFileBeside(path);
    if (!writeFileAtomically(names, highScoreNameBytes(table)))
        std::fprintf(stderr, "kegrush: %s is not written; the high scores' names are lost\n", names.c_str());
    return true;
}

void loadPlayers(const std::filesystem::path& path, PlayersState& players, int ballCount)
{
    // One byte over the size tells a long file from a whole one.
    std::optional<std::vector<uint8_t>> bytes = readUserFile(path, kPlayersFileSize + 1);
    // Bytes that arrived but were refused are reported here; a file that could not be read has
    // already been reported by readUserFile.
    if (bytes && !readPlayers(*bytes, players, ballCount))
        std::fprintf(stderr, "kegrush: %s is not a players file; the default players stay\n", path.c_str());
}

bool savePlayers(const std::filesystem::path& path, const PlayersState& players)
{
    return writeFileAtomically(path, playersBytes(players));
}
