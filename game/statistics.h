#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/user_files.h"

struct ScoreSheet;

inline constexpr char kStatisticsFile[] = "stats.dat";
inline constexpr size_t kStatisticsNameLength = 12;
inline constexpr size_t kStatisticsPlayers = 64;
inline constexpr size_t kRecentGames = 10;

// One name's figures. A "rack" below is a delivery at a full set of ten: the first
// ball of frames one to nine, and in the tenth the first ball and each bonus ball
// bowled after a strike or a spare. Counts stop at INT32_MAX rather than wrap.
struct PlayerStatistics {
    std::string name; // 1..12 of A-Z, 0-9 and space
    int32_t games = 0;
    int32_t pinsTotal = 0; // sum of final totals
    int32_t highGame = 0;
    int32_t strikes = 0;
    int32_t strikeChances = 0; // racks: 12 in a perfect game, 10 in one of open frames
    int32_t firstBallPins = 0; // pins of the balls at those racks
    // A leave shot at with the next ball; one left by the game's last ball is not.
    int32_t spareChances = 0;
    int32_t spareConversions = 0;
    // Split leaves shot at; each is also a spare chance, and a conversion both.
    int32_t splitChances = 0;
    int32_t splitConversions = 0;
    int32_t gutterBalls = 0;
    std::vector<int16_t> recentTotals; // the last kRecentGames final totals, oldest first

    // Only addPracticeThrow changes these; a practice split is a spare attempt too.
    int32_t practiceSpareAttempts = 0;
    int32_t practiceSpareConversions = 0;
    int32_t practiceSplitAttempts = 0;
    int32_t practiceSplitConversions = 0;

    bool operator==(const PlayerStatistics&) const = default;
};

// Players in the order they last bowled, the least recent first. A new name beyond
// kStatisticsPlayers pushes out the first: the name not seen for longest.
struct Statistics {
    std::vector<PlayerStatistics> players;
};

// Which deliveries of a game went into a gutter, for a caller that saw the lane's
// gutter events. The sheet alone cannot say (see addFinishedGame).
struct GutterBalls {
    std::array<bool, kDeliveries> inGutter{};
};

bool isStatisticsName(const std::string& name);
const PlayerStatistics* findPlayer(const Statistics& statistics, const std::string& name);

// Adds one complete game (its tenth frame total known) to the name's figures; an
// unfinished sheet or a name isStatisticsName refuses changes nothing. Without the
// gutter flags a gutter ball is any delivery that knocked nothing down: a 0 or a
// miss mark. That overcounts a second ball rolled past a lone pin, which the lane's
// events would tell apart.
void addFinishedGame(Statistics& statistics, const std::string& name, const ScoreSheet& sheet);
void addFinishedGame(Statistics& statistics, const std::string& name, const ScoreSheet& sheet,
                     const GutterBalls& gutters);
void addPracticeThrow(Statistics& statistics, const std::string& name, bool wasSplit, bool converted);

// Derived figures; each is 0 while its count is 0. Percentages run 0..100.
double averageScore(const PlayerStatistics& player);
double firstBallAverage(const PlayerStatistics& player);
double strikePercentage(const PlayerStatistics& player);
double sparePercentage(const PlayerStatistics& player);
double splitPercentage(const PlayerStatistics& player);
double practiceSparePercentage(const PlayerStatistics& player);
double practiceSplitPercentage(const PlayerStatistics& player);

// The bytes of "stats.dat" (see statistics.cpp for the layout), and back. Reading
// takes a file whole or not at all: `damage` says why not, and is empty when read.
struct StatisticsRead {
    Statistics statistics;
    std::string damage;
};
StatisticsRead readStatistics(std::span<const uint8_t> bytes);
std::vector<uint8_t> statisticsBytes(const Statistics& statistics);

// The file in the given folder. A missing file is an empty record. A damaged one is
// renamed "stats.dat.damaged" (replacing an earlier one) so the next save cannot
// lose it, and the record starts empty; either way one line on standard error.
Statistics loadStatistics(const std::filesystem::path& folder);
bool saveStatistics(const std::filesystem::path& folder, const Statistics& statistics);
