#include <gtest/gtest.h>

#include "game/assets.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/menus.h"
#include "game/tick.h"
#include "headless/headless_game.h"
#include "support/recording_audio.h"
#include "support/temp_folder.h"

namespace {
// A finished sheet whose every frame is n pins and a miss.
ScoreSheet sheetOf(int16_t pinsPerFrame, int16_t finalTotal)
{
    ScoreSheet sheet;
    for (int f = 0; f < kFrames; ++f) {
        sheet.marks[2 * f] = pinsPerFrame;
        sheet.marks[2 * f + 1] = 12;
        sheet.frameTotals[f] = static_cast<int16_t>(finalTotal * (f + 1) / kFrames);
    }
    sheet.splitFlags[4] = 1;
    return sheet;
}

std::array<int16_t, 5> finalTotals(const HighScoreTable& table)
{
    std::array<int16_t, 5> totals{};
    for (int e = 0; e < 5; ++e) totals[e] = table.highScoreTotals[e][9];
    return totals;
}

int16_t rank(HighScoreTable& table, const ScoreSheet& sheet)
{
    return rankScoreSheet(table, sheet.frameTotals, sheet.marks, sheet.splitFlags);
}

TEST(HighScores, EveryRankATieAndAMiss)
{
    struct Case {
        int16_t total;
        int16_t row;
        std::array<int16_t, 5> after;
    };
    // The default table's final totals are 50, 40, 30, 20 and 10.
    const Case cases[] = {
        {300, 0, {300, 50, 40, 30, 20}}, {45, 1, {50, 45, 40, 30, 20}}, {35, 2, {50, 40, 35, 30, 20}},
        {25, 3, {50, 40, 30, 25, 20}},   {15, 4, {50, 40, 30, 20, 15}}, {10, 4, {50, 40, 30, 20, 10}},
        {30, 2, {50, 40, 30, 30, 20}},   {9, -1, {50, 40, 30, 20, 10}},
    };
    for (const Case& c : cases) {
        HighScoreTable table = defaultHighScores();
        const HighScoreTable old = table;
        const ScoreSheet sheet = sheetOf(3, c.total);
        EXPECT_EQ(rank(table, sheet), c.row) << c.total;
        EXPECT_EQ(finalTotals(table), c.after) << c.total;
        if (c.row < 0) {
            EXPECT_EQ(table.highScoreMarks, old.highScoreMarks);
            continue;
        }
        // The whole sheet is in its row; the rows below are the old ones moved down.
        EXPECT_EQ(table.highScoreTotals[c.row], sheet.frameTotals);
        EXPECT_EQ(table.highScoreMarks[c.row], sheet.marks);
        EXPECT_EQ(table.highScoreSplits[c.row], sheet.splitFlags);
        for (int r = 0; r < c.row; ++r) EXPECT_EQ(table.highScoreMarks[r], old.highScoreMarks[r]);
        for (int r = c.row + 1; r < 5; ++r) {
            EXPECT_EQ(table.highScoreMarks[r], old.highScoreMarks[r - 1]) << c.total << " row " << r;
            EXPECT_EQ(table.highScoreSplits[r], old.highScoreSplits[r - 1]);
        }
    }
}

TEST(HighScores, TieGoesAboveTheOlderEntry)
{
    HighScoreTable table = defaultHighScores();
    const ScoreSheet sheet = sheetOf(9, 30);
    ASSERT_EQ(rank(table, sheet), 2);
    EXPECT_EQ(table.highScoreMarks[2][0], 9); // the new game
    EXPECT_EQ(table.highScoreMarks[3][0], 3); // the old 30 game: 3 pins a frame
    EXPECT_EQ(table.highScoreSplits[3][4], -1);
    EXPECT_EQ(table.highScoreSplits[2][4], 1);
}

// A table stored out of order (edited, or written by another program) is put in order
// as it is read, equal totals as they were, so the next game that enters it pushes out
// only the last row; what is written back keeps the file's layout.
TEST(HighScores, AnUnorderedFileIsReadInOrderAndTheNextGameLosesOnlyTheLastRow)
{
    HighScoreTable stored = defaultHighScores();
    const std::array<int16_t, 5> totals{10, 50, 30, 40, 30};
    for (int e = 0; e < 5; ++e) {
        stored.highScoreTotals[e][9] = totals[e];
        stored.highScoreMarks[e][0] = static_cast<int16_t>(e); // tells the rows apart
    }
    stored.names = {"E0", "E1", "E2", "E3", "E4"};
    TempFolder folder;
    folder.write(kHighScoreFile, highScoreBytes(stored));
    folder.write(kHighScoreNamesFile, highScoreNameBytes(stored));
    HighScoreTable table;
    loadHighScores(folder / kHighScoreFile, table);
    EXPECT_EQ(table.names, (std::array<std::string, 5>{"E1", "E3", "E2", "E4", "E0"}));
    auto firstMarks = [&table] {
        std::array<int16_t, 5> marks{};
        for (int e = 0; e < 5; ++e) marks[e] = table.highScoreMarks[e][0];
        return marks;
    };
    EXPECT_EQ(finalTotals(table), (std::array<int16_t, 5>{50, 40, 30, 30, 10}));
    EXPECT_EQ(firstMarks(), (std::array<int16_t, 5>{1, 3, 2, 4, 0}));

    const ScoreSheet sheet = sheetOf(9, 35);
    EXPECT_EQ(rank(table, sheet), 2);
    EXPECT_EQ(finalTotals(table), (std::array<int16_t, 5>{50, 40, 35, 30, 30}));
    EXPECT_EQ(firstMarks(), (std::array<int16_t, 5>{1, 3, 9, 2, 4}));

    ASSERT_TRUE(saveHighScores(folder / kHighScoreFile, table));
    EXPECT_EQ(readAll(folder / kHighScoreFile), highScoreBytes(table));
}

// A game of several players ranks each finished sheet in turn order: a later, better
// sheet moves an earlier one down, or out of the table, and each name goes with its row.
TEST(HighScores, SeveralSheetsRankedAtOnceKeepTheirNamesAndReportTheirRows)
{
    struct Case {
        std::array<int16_t, 4> totals; // each player's final total, in turn order
        std::array<int16_t, 4> rows;
        std::array<int16_t, 5> after;
        std::array<const char*, 5> names;
    };
    // The default table's final totals are 50, 40, 30, 20 and 10.
    const Case cases[] = {
        {{35, 45, 5, 60}, {4, 2, -1, 0}, {60, 50, 45, 40, 35}, {"D", "", "B", "", "A"}},
        // Equal totals: each newer one goes above; the first player's is pushed out.
        {{12, 60, 60, 60}, {-1, 2, 1, 0}, {60, 60, 60, 50, 40}, {"D", "C", "B", "", ""}},
        {{9, 9, 9, 9}, {-1, -1, -1, -1}, {50, 40, 30, 20, 10}, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        HighScoreTable table = defaultHighScores();
        std::array<ScoreSheet, 4> sheets;
        std::array<const ScoreSheet*, 4> sheetOfPlayer{};
        for (size_t p = 0; p < 4; ++p) {
            sheets[p] = sheetOf(static_cast<int16_t>(p), c.totals[p]);
            sheetOfPlayer[p] = &sheets[p];
        }
        EXPECT_EQ(rankFinishedSheets(table, sheetOfPlayer, {"A", "B", "C", "D"}, 4), c.rows) << c.totals[0];
        EXPECT_EQ(finalTotals(table), c.after);
        for (size_t e = 0; e < 5; ++e) EXPECT_EQ(table.names[e], c.names[e]) << c.totals[0] << " row " << e;
        for (size_t p = 0; p < 4; ++p) {
            if (c.rows[p] < 0) continue;
            EXPECT_EQ(table.highScoreMarks[static_cast<size_t>(c.rows[p])], sheets[p].marks);
        }
    }
}

// The names sit in their own file; "highscor.dat" stays as it always was. A names file
// that is missing, of another size or holding a name outside the rule costs only names.
TEST(HighScores, NamesFileBesideTheTableAndItsDamage)
{
    HighScoreTable table = defaultHighScores();
    table.names = {"ANN", "", "PLAYER 12345", "BO B", ""};
    TempFolder folder;
    ASSERT_TRUE(saveHighScores(folder / kHighScoreFile, table));
    EXPECT_EQ(readAll(folder / kHighScoreFile), highScoreBytes(table));
    std::vector<uint8_t> names = readAll(folder / kHighScoreNamesFile);
    ASSERT_EQ(names.size(), 60u);
    EXPECT_EQ(std::string(names.begin() + 24, names.begin() + 36), "PLAYER 12345");
    EXPECT_EQ(std::string(names.begin(), names.begin() + 4), std::string("ANN\0", 4));

    HighScoreTable loaded;
    loadHighScores(folder / kHighScoreFile, loaded);
    EXPECT_EQ(loaded.names, table.names);

    auto namesAfter = [&folder](const std::vector<uint8_t>& namesFile) {
        folder.write(kHighScoreNamesFile, namesFile);
        HighScoreTable read;
        loadHighScores(folder / kHighScoreFile, read);
        return read.names;
    };
    const std::array<std::string, 5> none{};
    EXPECT_EQ(namesAfter(std::vector<uint8_t>(names.begin(), names.end() - 1)), none) << "short";
    std::vector<uint8_t> longer = names;
    longer.push_back(0);
    EXPECT_EQ(namesAfter(longer), none) << "long";
    std::vector<uint8_t> damaged = names;
    damaged[1] = 'n';      // ANN: lower case is outside the rule
    damaged[12 * 3 + 11] = 'X'; // BO B: a byte after the zeros
    damaged[12 * 4] = ' ';      // a name of a space
    EXPECT_EQ(namesAfter(damaged), (std::array<std::string, 5>{"", "", "PLAYER 12345", "", ""}));

    std::filesystem::remove(folder / kHighScoreNamesFile);
    EXPECT_EQ(namesAfter({}), none) << "empty";
    std::filesystem::remove(folder / kHighScoreNamesFile);
    loadHighScores(folder / kHighScoreFile, loaded);
    EXPECT_EQ(loaded.names, none) << "missing";
    EXPECT_EQ(finalTotals(loaded), finalTotals(table));

    // Without its table the names file names nothing: the default rows have no names.
    folder.write(kHighScoreNamesFile, names);
    std::filesystem::remove(folder / kHighScoreFile);
    loadHighScores(folder / kHighScoreFile, loaded);
    EXPECT_EQ(loaded.names, none);
}

// The game-over click through the game logic: the table takes the game, the title is
// asked for, and it opens on the high-score page with the new row gold.
TEST(HighScores, GameOverClickRanksTheGameAndOpensTheHighScorePage)
{
    GameState state;
    Assets assets;
    RecordingAudio audio;
    state.highScores = defaultHighScores();
    newGame(state);
    state.delivery.onTitle = 0;
    state.tick.fadeAlpha = 0;
    state.tick.fadingIn = 0;
    state.score = sheetOf(4, 35);
    state.delivery.gameComplete = 1;
    state.input.leftButtonClicked = 1;
    simulationTick(state, assets, audio);
    EXPECT_EQ(state.tick.fadeOutRequested, 1);
    EXPECT_EQ(state.screen.highScoresOpen, 1);
    EXPECT_EQ(state.screen.newHighScoreIndex, 2);
    EXPECT_EQ(finalTotals(state.highScores), (std::array<int16_t, 5>{50, 40, 35, 30, 20}));
    EXPECT_EQ(state.input.leftButtonClicked, 0);

    // A game below the whole table still opens the page, with no gold row.
    newGame(state);
    state.score = sheetOf(0, 0);
    state.delivery.gameComplete = 1;
    state.input.leftButtonClicked = 1;
    simulationTick(state, assets, audio);
    EXPECT_EQ(state.screen.newHighScoreIndex, -1);
    EXPECT_EQ(state.screen.highScoresOpen, 1);
    EXPECT_EQ(state.title.highScoreRowX[4], 39.0f);

    newGame(state);
    EXPECT_EQ(state.screen.newHighScoreIndex, -1);
}
// A whole game bowled through the real tick by the automatic player, the game-over
// click, and the title on the high-score page; the table then survives the files.
TEST(HighScores, FinishedGameOpensTheTitleOnItsRowAndTheTableSurvivesTheFile)
{
    SilentAudio audio;
    HeadlessGame game(audio, 5);
    AutoPlayer player(Strategy::Pocket, 5);
    GameState& state = game.state();
    state.highScores = defaultHighScores();
    ASSERT_TRUE(game.startGame()) << game.failure();
    for (int d = 0; d < 21 && !state.delivery.gameComplete; ++d)
        ASSERT_TRUE(game.playDelivery(player.nextThrow(state))) << game.failure();
    ASSERT_EQ(state.delivery.gameComplete, 1);
    const ScoreSheet sheet = state.score;
    int expectedRow = 0;
    while (expectedRow < 5 && sheet.frameTotals[9] < state.highScores.highScoreTotals[expectedRow][9]) ++expectedRow;
    ASSERT_LT(expectedRow, 5) << "the default table takes any game of 10 or more";

    game.click();
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.onTitle == 1 && s.tick.fadeAlpha == 0; },
                              2000));
    EXPECT_EQ(state.screen.highScoresOpen, 1);
    EXPECT_EQ(state.screen.newHighScoreIndex, expectedRow);
    EXPECT_EQ(state.highScores.highScoreTotals[expectedRow], sheet.frameTotals);
    EXPECT_EQ(state.highScores.highScoreMarks[expectedRow], sheet.marks);
    EXPECT_EQ(state.highScores.highScoreSplits[expectedRow], sheet.splitFlags);
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.screen.pageSlide == kPageIdle; }, 2000));
    EXPECT_EQ(state.title.highScoreRowX, (std::array<float, 5>{}));

    TempFolder folder;
    ASSERT_TRUE(saveHighScores(folder / kHighScoreFile, state.highScores));
    HighScoreTable readBack = defaultHighScores();
    loadHighScores(folder / kHighScoreFile, readBack);
    EXPECT_EQ(readBack.highScoreTotals, state.highScores.highScoreTotals);
    EXPECT_EQ(readBack.highScoreMarks, state.highScores.highScoreMarks);
    EXPECT_EQ(readBack.highScoreSplits, state.highScores.highScoreSplits);
}
} // namespace
