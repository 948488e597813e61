#include "game/statistics.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

#include "base/binary_io.h"
#include "game/scoring.h"

// "stats.dat", little-endian:
//   0  4 bytes  "KGST"
//   4  u16      version, 1
//   6  u16      players, 0..64
//   8           one entry of 94 bytes a player, least recently bowled first:
//      12 bytes  name, padded with zero bytes
//      15 × i32  games, pins total, high game, strikes, strike chances, first-ball
//                pins, spare chances, spare conversions, split chances, split
//                conversions, gutter balls, practice spare attempts and conversions,
//                practice split attempts and conversions
//      i16       recent games, 0..10
//      10 × i16  their totals, oldest first; unused ones 0
// The file is exactly 8 + 94 × players bytes. Anything else, or an entry the game
// could not have written (a rate above 100 %, a total above 300, a name twice), is
// damage: the file is refused whole.

namespace {
constexpr int32_t kPerfectGame = 300;

constexpr char kMagic[] = "KGST";
constexpr int16_t kVersion = 1;
constexpr size_t kHeaderSize = 8;
constexpr size_t kCountFields = 15;
constexpr size_t kEntrySize = kStatisticsNameLength + 4 * kCountFields + 2 + 2 * kRecentGames;
constexpr size_t kLargestFile = kHeaderSize + kEntrySize * kStatisticsPlayers;

// The one list of the counted fields, in file order, so reading, writing and adding
// a game cannot disagree.
constexpr std::array<int32_t PlayerStatistics::*, kCountFields> kCounts{
    &PlayerStatistics::games,
    &PlayerStatistics::pinsTotal,
    &PlayerStatistics::highGame,
    &PlayerStatistics::strikes,
    &PlayerStatistics::strikeChances,
    &PlayerStatistics::firstBallPins,
    &PlayerStatistics::spareChances,
    &PlayerStatistics::spareConversions,
    &PlayerStatistics::splitChances,
    &PlayerStatistics::splitConversions,
    &PlayerStatistics::gutterBalls,
    &PlayerStatistics::practiceSpareAttempts,
    &PlayerStatistics::practiceSpareConversions,
    &PlayerStatistics::practiceSplitAttempts,
    &PlayerStatistics::practiceSplitConversions,
};

int32_t cappedSum(int32_t a, int32_t b)
{
    const int64_t sum = int64_t{a} + b;
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}

// ---- reading a sheet ----

// A full set of ten and the ball, if any, bowled next at what it left.
struct Rack {
    int first;
    int second; // -1: a strike, or the game's last ball
};

// A strike or a spare in the tenth frame brings a fresh rack. After a first strike,
// slot 19 is a first ball and slot 20 either another (after a second strike) or the
// ball at slot 19's leave; after a spare, slot 20 is a first ball nothing follows.
std::vector<Rack> racksOf(const std::array<int16_t, kDeliveries>& marks)
{
    std::vector<Rack> racks;
    for (int f = 0; f < kFrames - 1; ++f) racks.push_back({2 * f, marks[2 * f] == kStrikeMark ? -1 : 2 * f + 1});
    if (marks[kTenthFrameFirstSlot] != kStrikeMark) {
        racks.push_back({kTenthFrameFirstSlot, kTenthFrameFirstSlot + 1});
        if (marks[kTenthFrameFirstSlot + 1] == kSpareMark) racks.push_back({kLastSlot, -1});
    } else if (marks[kTenthFrameFirstSlot + 1] == kStrikeMark) {
        racks.push_back({kTenthFrameFirstSlot, -1});
        racks.push_back({kTenthFrameFirstSlot + 1, -1});
        racks.push_back({kLastSlot, -1});
    } else {
        racks.push_back({kTenthFrameFirstSlot, -1});
        racks.push_back({kTenthFrameFirstSlot + 1, kLastSlot});
    }
    return racks;
}

bool bowled(int16_t code) { return code >= 0 && code <= kMissMark; }

// One game's figures as a record of a single game, to be added to the name's.
PlayerStatistics figuresOf(const ScoreSheet& sheet, const GutterBalls* gutters)
{
    const auto& marks = sheet.marks;
    PlayerStatistics game;
    game.games = 1;
    game.pinsTotal = sheet.frameTotals[kFrames - 1];
    game.highGame = game.pinsTotal;
    game.recentTotals = {sheet.frameTotals[kFrames - 1]};
    for (const Rack& rack : racksOf(marks)) {
        const int16_t first = marks[rack.first];
        game.strikeChances += 1;
        game.firstBallPins += markPins(first);
        if (first == kStrikeMark) {
            game.strikes += 1;
            continue;
        }
        if (rack.second < 0 || !bowled(marks[rack.second])) continue;
        const bool converted = marks[rack.second] == kSpareMark;
        const bool split = sheet.splitFlags[rack.first] == 1;
        game.spareChances += 1;
        game.spareConversions += converted ? 1 : 0;
        game.splitChances += split ? 1 : 0;
        game.splitConversions += split && converted ? 1 : 0;
    }
    for (int i = 0; i < kDeliveries; ++i) {
        const bool gutter = gutters ? gutters->inGutter[i] && bowled(marks[i]) : marks[i] == 0 || marks[i] == kMissMark;
        game.gutterBalls += gutter ? 1 : 0;
    }
    return game;
}

// ---- the record ----

// The name's record, moved to the end as the most recently bowled; a new one, when
// the table is full, takes the place of the name not seen for longest.
PlayerStatistics& playerToUpdate(Statistics& statistics, const std::string& name)
{
    auto& players = statistics.players;
    auto found = std::find_if(players.begin(), players.end(), [&name](const PlayerStatistics& p) { return p.name == name; });
    if (found != players.end()) {
        std::rotate(found, found + 1, players.end());
    } else {
        if (players.size() >= kStatisticsPlayers) players.erase(players.begin());
        players.push_back({});
        players.back().name = name;
    }
    return players.back();
}

void addGame(PlayerStatistics& player, const PlayerStatistics& game)
{
    // The high game is among the counts for the file's sake; it is kept, not summed.
    const int32_t high = std::max(player.highGame, game.highGame);
    for (int32_t PlayerStatistics::*count : kCounts) player.*count = cappedSum(player.*count, game.*count);
    player.highGame = high;
    player.recentTotals.insert(player.recentTotals.end(), game.recentTotals.begin(), game.recentTotals.end());
    if (player.recentTotals.size() > kRecentGames)
        player.recentTotals.erase(player.recentTotals.begin(),
                                  player.recentTotals.end() - static_cast<std::ptrdiff_t>(kRecentGames));
}

void addSheet(Statistics& statistics, const std::string& name, const ScoreSheet& sheet, const GutterBalls* gutters)
{
    const int16_t total = sheet.frameTotals[kFrames - 1];
    if (!isStatisticsName(name) || total < 0 || total > kPerfectGame) return;
    addGame(playerToUpdate(statistics, name), figuresOf(sheet, gutters));
}

double percentage(int32_t part, int32_t whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }
double ratio(int32_t part, int32_t whole) { return whole == 0 ? 0.0 : static_cast<double>(part) / whole; }

// ---- the file ----

// What the game itself could have written: every figure within what the games and
// chances counted allow, so no rate shown can pass 100 % and no total 300.
bool isPossible(const PlayerStatistics& p)
{
    for (int32_t PlayerStatistics::*count : kCounts)
        if (p.*count < 0) return false;
    const int64_t games = p.games;
    const auto within = [](int32_t part, int64_t whole) { return part <= whole; };
    if (!within(p.highGame, kPerfectGame) || !within(p.pinsTotal, kPerfectGame * games)) return false;
    if (!within(p.highGame, p.pinsTotal) || !within(p.pinsTotal, p.highGame * games)) return false;
    if (!within(p.strikeChances, 12 * games) || !within(p.strikes, p.strikeChances)) return false;
    if (!within(p.firstBallPins, 10 * int64_t{p.strikeChances})) return false;
    if (!within(p.spareChances, p.strikeChances) || !within(p.spareConversions, p.spareChances)) return false;
    if (!within(p.splitChances, p.spareChances) || !within(p.splitConversions, p.splitChances)) return false;
    if (!within(p.splitConversions, p.spareConversions) || !within(p.gutterBalls, kDeliveries * games)) return false;
    if (!within(p.practiceSpareConversions, p.practiceSpareAttempts)) return false;
    if (!within(p.practiceSplitAttempts, p.practiceSpareAttempts)) return false;
    if (!within(p.practiceSplitConversions, p.practiceSplitAttempts)) return false;
    if (!within(p.practiceSplitConversions, p.practiceSpareConversions)) return false;
    if (!within(static_cast<int32_t>(p.recentTotals.size()), games)) return false;
    return std::all_of(p.recentTotals.begin(), p.recentTotals.end(),
                       [&p](int16_t total) { return total >= 0 && total <= p.highGame; });
}

std::optional<std::string> readName(ByteReader& reader)
{
    std::string name;
    bool ended = false;
    for (size_t k = 0; k < kStatisticsNameLength; ++k) {
        const uint8_t byte = *reader.u8();
        if (byte == 0) ended = true;
        else if (ended) return std::nullopt; // a character after the padding
        else name += static_cast<char>(byte);
    }
    if (!isStatisticsName(name)) return std::nullopt;
    return name;
}

// The caller has checked that the entry's bytes are all there.
std::optional<PlayerStatistics> readPlayer(ByteReader& reader)
{
    PlayerStatistics player;
    std::optional<std::string> name = readName(reader);
    for (int32_t PlayerStatistics::*count : kCounts) player.*count = *reader.i32();
    const int16_t recent = *reader.i16();
    std::array<int16_t, kRecentGames> totals{};
    for (int16_t& total : totals) total = *reader.i16();
    if (!name || recent < 0 || recent > static_cast<int16_t>(kRecentGames)) return std::nullopt;
    if (std::any_of(totals.begin() + recent, totals.end(), [](int16_t unused) { return unused != 0; })) return std::nullopt;
    player.name = *name;
    player.recentTotals.assign(totals.begin(), totals.begin() + recent);
    if (!isPossible(player)) return std::nullopt;
    return player;
}

StatisticsRead damaged(std::string why) { return {{}, std::move(why)}; }

// A file that cannot be read whole is moved out of the way rather than written over.
void setAside(const std::filesystem::path& path, const std::string& why)
{
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        std::fprintf(stderr, "kegrush: %s is damaged (%s) and could not be set aside (%s); a new record starts\n",
                     path.c_str(), why.c_str(), error.message().c_str());
    } else {
        std::fprintf(stderr, "kegrush: %s is damaged (%s); set aside as %s, a new record starts\n", path.c_str(),
                     why.c_str(), aside.c_str());
    }
}
} // namespace

bool isStatisticsName(const std::string& name)
{
    if (name.empty() || name.size() > kStatisticsNameLength) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; });
}

const PlayerStatistics* findPlayer(const Statistics& statistics, const std::string& name)
{
    for (const PlayerStatistics& player : statistics.players)
        if (player.name == name) return &player;
    return nullptr;
}

void addFinishedGame(Statistics& statistics, const std::string& name, const ScoreSheet& sheet)
{
    addSheet(statistics, name, sheet, nullptr);
}

void addFinishedGame(Statistics& statistics, const std::string& name, const ScoreSheet& sheet,
                     const GutterBalls& gutters)
{
    addSheet(statistics, name, sheet, &gutters);
}

void addPracticeThrow(Statistics& statistics, const std::string& name, bool wasSplit, bool converted)
{
    if (!isStatisticsName(name)) return;
    PlayerStatistics& player = playerToUpdate(statistics, name);
    player.practiceSpareAttempts = cappedSum(player.practiceSpareAttempts, 1);
    if (converted) player.practiceSpareConversions = cappedSum(player.practiceSpareConversions, 1);
    if (!wasSplit) return;
    player.practiceSplitAttempts = cappedSum(player.practiceSplitAttempts, 1);
    if (converted) player.practiceSplitConversions = cappedSum(player.practiceSplitConversions, 1);
}

double averageScore(const PlayerStatistics& p) { return ratio(p.pinsTotal, p.games); }
double firstBallAverage(const PlayerStatistics& p) { return ratio(p.firstBallPins, p.strikeChances); }
double strikePercentage(const PlayerStatistics& p) { return percentage(p.strikes, p.strikeChances); }
double sparePercentage(const PlayerStatistics& p) { return percentage(p.spareConversions, p.spareChances); }
double splitPercentage(const PlayerStatistics& p) { return percentage(p.splitConversions, p.splitChances); }
double practiceSparePercentage(const PlayerStatistics& p)
{
    return percentage(p.practiceSpareConversions, p.practiceSpareAttempts);
}
double practiceSplitPercentage(const PlayerStatistics& p)
{
    return percentage(p.practiceSplitConversions, p.practiceSplitAttempts);
}

StatisticsRead readStatistics(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize) return damaged("shorter than its header");
    if (!std::equal(kMagic, kMagic + 4, bytes.begin())) return damaged("not a statistics file");
    ByteReader reader(bytes.subspan(4));
    const int16_t version = *reader.i16();
    const auto count = static_cast<uint16_t>(*reader.i16());
    if (version != kVersion) return damaged("version " + std::to_string(version));
    if (count > kStatisticsPlayers) return damaged(std::to_string(count) + " players");
    const size_t expected = kHeaderSize + kEntrySize * count;
    if (bytes.size() != expected)
        return damaged(std::to_string(bytes.size()) + " bytes for " + std::to_string(count) + " players");

    StatisticsRead read;
    for (uint16_t k = 0; k < count; ++k) {
        std::optional<PlayerStatistics> player = readPlayer(reader);
        if (!player) return damaged("player " + std::to_string(k + 1) + " is not one the game writes");
        if (findPlayer(read.statistics, player->name)) return damaged("\"" + player->name + "\" twice");
        read.statistics.players.push_back(std::move(*player));
    }
    return read;
}

std::vector<uint8_t> statisticsBytes(const Statistics& statistics)
{
    // Only what reads back is written, so the game never sets its own file aside: a
    // record put together by hand may hold a bad name, figures no game gives or more
    // players than the table keeps (the most recent stay, as adding to a full one).
    std::vector<const PlayerStatistics*> kept;
    for (const PlayerStatistics& player : statistics.players)
        if (isStatisticsName(player.name) && isPossible(player) && player.recentTotals.size() <= kRecentGames)
            kept.push_back(&player);
    if (kept.size() > kStatisticsPlayers) kept.erase(kept.begin(), kept.end() - kStatisticsPlayers);

    std::vector<uint8_t> out(kMagic, kMagic + 4);
    appendI16(out, kVersion);
    appendI16(out, static_cast<int16_t>(kept.size()));
    for (const PlayerStatistics* player : kept) {
        for (size_t c = 0; c < kStatisticsNameLength; ++c)
            out.push_back(c < player->name.size() ? static_cast<uint8_t>(player->name[c]) : uint8_t{0});
        for (int32_t PlayerStatistics::*count : kCounts) appendI32(out, player->*count);
        appendI16(out, static_cast<int16_t>(player->recentTotals.size()));
        for (size_t r = 0; r < kRecentGames; ++r)
            appendI16(out, r < player->recentTotals.size() ? player->recentTotals[r] : int16_t{0});
    }
    return out;
}

Statistics loadStatistics(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / kStatisticsFile;
    std::string refusal;
    // One byte past the largest table tells an oversized file from a full one.
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(path, kLargestFile + 1, &refusal);
    if (!bytes) {
        if (!refusal.empty())
            std::fprintf(stderr, "kegrush: %s is not read (%s); a new record starts\n", path.c_str(), refusal.c_str());
        return {};
    }
    StatisticsRead read = readStatistics(*bytes);
    if (read.damage.empty()) return std::move(read.statistics);
    setAside(path, read.damage);
    return {};
}

bool saveStatistics(const std::filesystem::path& folder, const Statistics& statistics)
{
    return writeFileAtomically(folder / kStatisticsFile, statisticsBytes(statistics));
}
