// Per-name statistics: sheets recorded through the real scoring, the figures they
// give, and the file with what happens to a damaged one.
#include "game/statistics.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/audio.h"
#include "base/binary_io.h"
#include "flow/forced_game.h"
#include "game/flow.h"
#include "game/pinsetter.h"
#include "game/scoring.h"
#include "support/temp_folder.h"

namespace {
std::string repeat(const std::string& token, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += token + " ";
    return text;
}

const std::string kNineOpenFrames = repeat("0", 18);

// The sheet the game writes for these deliveries ("7": seven more pins fall;
// "L7,10": exactly these stand afterwards), the rack serviced as the sweep would.
ScoreSheet sheetOf(const std::string& deliveries) { return recordByHand(deliveries).score; }

// A finished game of `total` pins, all in the first two frames' first balls.
ScoreSheet gameOf(int total)
{
    const int first = std::min(total, 9);
    return sheetOf(std::to_string(first) + " 0 " + std::to_string(total - first) + " 0 " + repeat("0", 16));
}

PlayerStatistics onlyGame(const std::string& deliveries)
{
    Statistics statistics;
    addFinishedGame(statistics, "ANN", sheetOf(deliveries));
    EXPECT_EQ(statistics.players.size(), 1u) << deliveries;
    return statistics.players.empty() ? PlayerStatistics{} : statistics.players[0];
}

struct SheetCase {
    const char* what;
    std::string deliveries;
    int total, strikes, strikeChances, firstBallPins, spareChances, spareConversions, splitChances, splitConversions,
        gutterBalls;
};

TEST(Statistics, FiguresOfOneGame)
{
    const SheetCase cases[] = {
        {"perfect game", repeat("10", 12), 300, 12, 12, 120, 0, 0, 0, 0, 0},
        {"all gutters", repeat("0", 20), 0, 0, 10, 0, 10, 0, 0, 0, 20},
        {"spares, and the tenth's bonus ball at a fresh rack", repeat("7 3", 10) + "7", 170, 0, 11, 77, 10, 10, 0, 0,
         0},
        {"a split converted, one not", "L7,10 2 L7,10 1 " + repeat("0", 16), 27, 0, 10, 16, 10, 1, 2, 1, 16},
        {"tenth: strike, then a spare at the new rack", kNineOpenFrames + "10 4 6", 20, 1, 11, 14, 10, 1, 0, 0, 18},
        {"tenth: strike, strike, seven", kNineOpenFrames + "10 10 7", 27, 2, 12, 27, 9, 0, 0, 0, 18},
        {"tenth: strike, then a split converted", kNineOpenFrames + "10 L7,10 2", 20, 1, 11, 18, 10, 1, 1, 1, 18},
        {"tenth: strike, a zero and a miss", kNineOpenFrames + "10 0 0", 10, 1, 11, 10, 10, 0, 0, 0, 20},
        {"tenth: spare, then five", kNineOpenFrames + "7 3 5", 15, 0, 11, 12, 10, 1, 0, 0, 18},
        // The last ball's leave is never shot at: neither a spare nor a split chance.
        {"tenth: spare, then a split on the last ball", kNineOpenFrames + "7 3 L7,10", 18, 0, 11, 15, 10, 1, 0, 0, 18},
    };
    for (const SheetCase& c : cases) {
        const PlayerStatistics p = onlyGame(c.deliveries);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(p.games, 1);
        EXPECT_EQ(p.pinsTotal, c.total);
        EXPECT_EQ(p.highGame, c.total);
        EXPECT_EQ(p.recentTotals, std::vector<int16_t>{static_cast<int16_t>(c.total)});
        EXPECT_EQ(p.strikes, c.strikes);
        EXPECT_EQ(p.strikeChances, c.strikeChances);
        EXPECT_EQ(p.firstBallPins, c.firstBallPins);
        EXPECT_EQ(p.spareChances, c.spareChances);
        EXPECT_EQ(p.spareConversions, c.spareConversions);
        EXPECT_EQ(p.splitChances, c.splitChances);
        EXPECT_EQ(p.splitConversions, c.splitConversions);
        EXPECT_EQ(p.gutterBalls, c.gutterBalls);
    }
}

TEST(Statistics, TheCallersGutterFlagsReplaceTheSheetsGuess)
{
    // The lane saw frame one's second ball roll past the lone pin and both of frame
    // two's in the gutter; the sheet alone counts every ball that knocked nothing down.
    GutterBalls gutters;
    gutters.inGutter[2] = true;
    gutters.inGutter[3] = true;
    Statistics statistics;
    addFinishedGame(statistics, "ANN", sheetOf("9 0 0 0 " + repeat("0", 16)), gutters);
    EXPECT_EQ(statistics.players.at(0).gutterBalls, 2);
    addFinishedGame(statistics, "BOB", sheetOf("9 0 0 0 " + repeat("0", 16)));
    EXPECT_EQ(statistics.players.at(1).gutterBalls, 19);
}

TEST(Statistics, UnfinishedGamesAndBadNamesChangeNothing)
{
    Statistics statistics;
    addFinishedGame(statistics, "ANN", sheetOf("10 10 7 2"));
    addFinishedGame(statistics, "ANN", sheetOf(kNineOpenFrames + "7 3")); // the bonus ball not yet bowled
    for (const char* name : {"", "ann", "THIRTEEN CHAR", "A-B", "ANN\n"}) {
        addFinishedGame(statistics, name, sheetOf(repeat("10", 12)));
        addPracticeThrow(statistics, name, true, true);
    }
    EXPECT_TRUE(statistics.players.empty());
    addFinishedGame(statistics, "TWELVE CHARS", sheetOf(repeat("10", 12)));
    EXPECT_NE(findPlayer(statistics, "TWELVE CHARS"), nullptr);
}

TEST(Statistics, GamesAddUpAndTheLastTenSlide)
{
    Statistics statistics;
    for (int total = 1; total <= 12; ++total) addFinishedGame(statistics, "ANN", gameOf(total));
    const PlayerStatistics& p = statistics.players.at(0);
    EXPECT_EQ(p.games, 12);
    EXPECT_EQ(p.pinsTotal, 78);
    EXPECT_EQ(p.highGame, 12);
    EXPECT_EQ(p.recentTotals, (std::vector<int16_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_DOUBLE_EQ(averageScore(p), 6.5);
    EXPECT_EQ(p.strikeChances, 120);

    // A worse game later leaves the high game alone and slides the window on.
    addFinishedGame(statistics, "ANN", gameOf(2));
    EXPECT_EQ(statistics.players[0].highGame, 12);
    EXPECT_EQ(statistics.players[0].recentTotals.front(), 4);
    EXPECT_EQ(statistics.players[0].recentTotals.back(), 2);
}

TEST(Statistics, DerivedFiguresAreZeroWithoutGamesAndRatesOtherwise)
{
    const PlayerStatistics none;
    for (double figure : {averageScore(none), firstBallAverage(none), strikePercentage(none), sparePercentage(none),
                          splitPercentage(none), practiceSparePercentage(none), practiceSplitPercentage(none)})
        EXPECT_EQ(figure, 0.0);

    Statistics statistics;
    addFinishedGame(statistics, "ANN", sheetOf(repeat("10", 12)));
    addFinishedGame(statistics, "ANN", sheetOf("L7,10 2 L7,10 1 " + repeat("0", 16)));
    const PlayerStatistics& p = statistics.players[0];
    EXPECT_DOUBLE_EQ(averageScore(p), 163.5);
    EXPECT_DOUBLE_EQ(strikePercentage(p), 100.0 * 12 / 22);
    EXPECT_DOUBLE_EQ(firstBallAverage(p), 136.0 / 22);
    EXPECT_DOUBLE_EQ(sparePercentage(p), 10.0);
    EXPECT_DOUBLE_EQ(splitPercentage(p), 50.0);
}

TEST(Statistics, PracticeKeepsItsOwnFigures)
{
    Statistics statistics;
    addFinishedGame(statistics, "ANN", sheetOf("L7,10 2 L7,10 1 " + repeat("0", 16)));
    const PlayerStatistics afterGame = statistics.players[0];
    addPracticeThrow(statistics, "ANN", true, true);
    addPracticeThrow(statistics, "ANN", true, false);
    addPracticeThrow(statistics, "ANN", false, true);
    PlayerStatistics p = statistics.players[0];
    EXPECT_EQ(p.practiceSpareAttempts, 3);
    EXPECT_EQ(p.practiceSpareConversions, 2);
    EXPECT_EQ(p.practiceSplitAttempts, 2);
    EXPECT_EQ(p.practiceSplitConversions, 1);
    EXPECT_DOUBLE_EQ(practiceSplitPercentage(p), 50.0);
    // Nothing else moved, and a game leaves practice alone.
    p.practiceSpareAttempts = p.practiceSpareConversions = p.practiceSplitAttempts = p.practiceSplitConversions = 0;
    EXPECT_EQ(p, afterGame);
    addFinishedGame(statistics, "ANN", sheetOf(repeat("10", 12)));
    EXPECT_EQ(statistics.players[0].practiceSpareAttempts, 3);
}

TEST(Statistics, AFullTablePushesOutTheNameNotSeenForLongest)
{
    Statistics statistics;
    auto nameOf = [](int k) { return "P" + std::to_string(k); };
    for (int k = 0; k < 64; ++k) addFinishedGame(statistics, nameOf(k), gameOf(k % 10));
    addPracticeThrow(statistics, nameOf(0), false, true); // P0 is now the most recent
    addFinishedGame(statistics, "NEW", gameOf(5));
    ASSERT_EQ(statistics.players.size(), 64u);
    EXPECT_EQ(findPlayer(statistics, nameOf(1)), nullptr);
    EXPECT_NE(findPlayer(statistics, nameOf(0)), nullptr);
    EXPECT_EQ(statistics.players.back().name, "NEW");

    const StatisticsRead read = readStatistics(statisticsBytes(statistics));
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.statistics.players, statistics.players);
}

Statistics twoPlayers()
{
    Statistics statistics;
    addFinishedGame(statistics, "ANN", sheetOf(repeat("10", 12)));
    addFinishedGame(statistics, "BOB 2", sheetOf("L7,10 2 L7,10 1 " + repeat("0", 16)));
    addPracticeThrow(statistics, "BOB 2", true, true);
    for (int total = 0; total < 11; ++total) addFinishedGame(statistics, "ANN", gameOf(total));
    return statistics;
}

TEST(StatisticsFile, RoundTripThroughBytesAndTheFolder)
{
    const Statistics statistics = twoPlayers();
    const std::vector<uint8_t> bytes = statisticsBytes(statistics);
    ASSERT_EQ(bytes.size(), 8u + 2 * 94);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{'K', 'G', 'S', 'T', 1, 0, 2, 0}));
    // ANN's later games make her the most recent, so BOB 2 comes first.
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 13), "BOB 2");
    EXPECT_EQ(readStatistics(bytes).statistics.players, statistics.players);

    TempFolder folder;
    EXPECT_TRUE(loadStatistics(folder.path()).players.empty()); // missing: the first start
    ASSERT_TRUE(saveStatistics(folder.path(), statistics));
    EXPECT_EQ(readAll(folder / "stats.dat"), bytes);
    EXPECT_EQ(loadStatistics(folder.path()).players, statistics.players);
    EXPECT_EQ(statisticsBytes(Statistics{}), (std::vector<uint8_t>{'K', 'G', 'S', 'T', 1, 0, 0, 0}));
}

TEST(StatisticsFile, OnlyWhatReadsBackIsWritten)
{
    Statistics statistics = twoPlayers();
    PlayerStatistics bad = statistics.players[0];
    bad.name = "lower";
    statistics.players.push_back(bad);
    bad.name = "ODD";
    bad.strikes = bad.strikeChances + 1;
    statistics.players.push_back(bad);
    const StatisticsRead read = readStatistics(statisticsBytes(statistics));
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.statistics.players, twoPlayers().players);
}

std::vector<uint8_t> withI32At(std::vector<uint8_t> bytes, size_t offset, int32_t value)
{
    std::vector<uint8_t> field;
    appendI32(field, value);
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

TEST(StatisticsFile, ADamagedFileIsSetAsideAndANewRecordStarts)
{
    const std::vector<uint8_t> good = statisticsBytes(twoPlayers());
    const size_t firstCounts = 8 + 12; // the first player's games, then its other counts
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> tooMany = good;
    tooMany[6] = 65;
    tooMany.resize(8 + 65 * 94);
    std::vector<uint8_t> countPastBytes = good;
    countPastBytes[6] = 3;
    std::vector<uint8_t> version = good;
    version[4] = 2;
    std::vector<uint8_t> garbage(300, 0x7f);
    std::vector<uint8_t> duplicate = good;
    std::copy(good.begin() + 8 + 94, good.begin() + 8 + 94 + 12, duplicate.begin() + 8);
    std::vector<uint8_t> lowercase = good;
    lowercase[8] = 'b';
    std::vector<uint8_t> afterPadding = good;
    afterPadding[8 + 11] = 'X'; // "BOB 2" is padded from its sixth byte on
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"a byte too many", longer},
        {"more players than the table holds", tooMany},
        {"more players than bytes", countPastBytes},
        {"another version", version},
        {"garbage", garbage},
        {"a name twice", duplicate},
        {"a name the game never takes", lowercase},
        {"a character after the padding", afterPadding},
        {"fewer games than recent ones", withI32At(good, firstCounts, 0)},
        {"a negative count", withI32At(good, firstCounts + 4 * 10, -1)},
        {"a high game above 300", withI32At(good, firstCounts + 4 * 2, 301)},
        {"more strikes than chances", withI32At(good, firstCounts + 4 * 3, 1000)},
        {"more split conversions than chances", withI32At(good, firstCounts + 4 * 9, 5)},
        {"practice conversions beyond the attempts", withI32At(good, firstCounts + 4 * 12, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(readStatistics(c.bytes).damage, "");
        TempFolder folder;
        folder.write("stats.dat.damaged", std::string("an earlier one"));
        folder.write("stats.dat", c.bytes);
        testing::internal::CaptureStderr();
        const Statistics loaded = loadStatistics(folder.path());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(loaded.players.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "stats.dat"));
        EXPECT_EQ(readAll(folder / "stats.dat.damaged"), c.bytes);
        EXPECT_NE(said.find("set aside as"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // The game goes on with the new record, and its next save reads back.
        ASSERT_TRUE(saveStatistics(folder.path(), twoPlayers()));
        EXPECT_EQ(loadStatistics(folder.path()).players, twoPlayers().players);
    }
}

TEST(StatisticsFile, AFolderUnderItsNameIsLeftWhereItIs)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "stats.dat");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadStatistics(folder.path()).players.empty());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not read"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "stats.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "stats.dat.damaged"));
}
} // namespace
