/*
 * Checks the rules for several players, from a typed name to the picture handed to the renderer.
 * Names are cleaned and cut to length, complete frames are counted from the marks on a sheet, and
 * totals are ranked. The last test joins these: it fills a GameState, takes a FrameView from it,
 * then changes the state and takes the view again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/players.h"

namespace {
TEST(PlayerNames, TypedNamesAreCleanedToTheRule)
{
    // Dropped punctuation leaves no gap, so r2-d2_! gives R2D2, while a run of spaces shrinks to
    // one. In the \xc3\xa9 row the second escape ends at m because m is no hex digit; a letter
    // from a to f there would be read into the escape.
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {
        {"alice", "ALICE"},
        {"  Bob   Smith ", "BOB SMITH"},
        {"r2-d2_!", "R2D2"},
        {"abcdefghijklmnop", "ABCDEFGHIJKL"},
        {"ABCDEFGHIJK LMN", "ABCDEFGHIJK"}, // cut at 12, which ends in a space
        {"\xc3\xa9mile 9", "MILE 9"},        // bytes of other alphabets go
        {"", ""},
        {"  -- ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanPlayerName(c.typed), c.clean) << c.typed;
        EXPECT_TRUE(cleanPlayerName(c.clean).size() <= kPlayerNameLength);
    }
    for (const char* name : {"PLAYER 1", "A", "ABCDEFGHIJKL", "X 9 Y"}) EXPECT_TRUE(isCleanPlayerName(name)) << name;
    for (const char* name : {"", " A", "A ", "A  B", "ABCDEFGHIJKLM", "abc", "A-B"})
        EXPECT_FALSE(isCleanPlayerName(name)) << name;
    EXPECT_EQ(PlayersState{}.players[3].name, "PLAYER 4");
}

TEST(OrderOfFinish, BestTotalFirstTiesInTurnOrder)
{
    EXPECT_EQ(orderOfFinish(std::vector<int16_t>{120, 200, 120, 90}), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(orderOfFinish(std::vector<int16_t>{0, 300}), (std::vector<int>{1, 0}));
    EXPECT_EQ(orderOfFinish(std::vector<int16_t>{77}), (std::vector<int>{0}));
}

TEST(FramesBowled, CountsFramesCompleteFromTheFirst)
{
    // Frame f, from 0, owns slots 2f and 2f + 1. In the last row 7 and 12 complete the first
    // frame, 10 alone completes the second, and the 3 in slot 4 still waits for slot 5, so the
    // count is 2.
    const struct {
        std::vector<std::pair<int, int16_t>> marks; // slot, code; the rest not bowled
        int frames;
    } cases[] = {
        {{}, 0},
        {{{0, 7}}, 0},
        {{{0, 10}}, 1},
        {{{0, 7}, {1, 12}, {2, 10}, {4, 3}}, 2},
    };
    for (const auto& c : cases) {
        ScoreSheet sheet;
        for (auto [slot, code] : c.marks) sheet.marks[static_cast<size_t>(slot)] = code;
        EXPECT_EQ(framesBowled(sheet), c.frames) << c.marks.size() << " marks";
    }
    // The tenth: two balls, or three after a strike or a spare.
    const struct {
        int16_t first, second, third;
        int frames;
    } tenth[] = {{7, 2, -1, 10}, {7, 11, -1, 9}, {7, 11, 5, 10}, {10, 4, -1, 9}, {10, 10, 10, 10}, {4, 12, -1, 10}};
    for (const auto& t : tenth) {
        ScoreSheet sheet;
        // Strikes complete the first nine frames, so the tenth alone decides between 9 and 10.
        for (int f = 0; f < 9; ++f) sheet.marks[static_cast<size_t>(2 * f)] = 10;
        sheet.marks[18] = t.first;
        sheet.marks[19] = t.second;
        sheet.marks[20] = t.third;
        EXPECT_EQ(framesBowled(sheet), t.frames) << t.first << " " << t.second << " " << t.third;
    }
}
} // namespace

namespace {
ScoreSheet finishedSheet(int16_t finalTotal)
{
    // Fills the running totals and leaves the marks unbowled; 120 gives 12, 24 and so on up to
    // 120. Multiplying before dividing makes the last entry exactly finalTotal.
    ScoreSheet sheet;
    for (int f = 0; f < 10; ++f) sheet.frameTotals[f] = static_cast<int16_t>(finalTotal * (f + 1) / 10);
    return sheet;
}
} // namespace

// The renderer sees every player's sheet, the live one for the player bowling (whose
// record waits stale), and the order of finish with ties in turn order.
TEST(PlayersView, FrameViewCarriesEverySheetAndTheOrderOfFinish)
{
    GameState state;
    setPlayerCount(state.players, 4);
    const int16_t totals[] = {120, 180, 150, 180};
    for (int p = 0; p < 4; ++p) state.players.players[p].sheet = finishedSheet(totals[p]);
    state.players.currentPlayer = 2;
    // Ranking by this stored 0 instead of the live 150 would give 1, 3, 0, 2.
    state.players.players[2].sheet = finishedSheet(0); // put aside before the last frame
    state.score = finishedSheet(150);
    state.players.players[1].name = "BOB";
    state.highScores.names[3] = "ANN";

    const FrameView view = takeFrameView(state);
    EXPECT_EQ(view.playerCount, 4);
    EXPECT_EQ(view.currentPlayer, 2);
    EXPECT_EQ(view.playerSheets[2].totals[9], 150);
    EXPECT_EQ(view.playerSheets[0].totals[9], 120);
    EXPECT_EQ(view.playerNames[1], "BOB");
    EXPECT_EQ(view.playerNames[3], "PLAYER 4");
    EXPECT_EQ(view.finishOrder, (std::array<int16_t, 4>{1, 3, 2, 0}));
    EXPECT_EQ(view.highScoreNames[3], "ANN");
    EXPECT_EQ(view.highScoreNames[0], "");

    // Players beyond the count take no place in the order.
    setPlayerCount(state.players, 2);
    // Index 2 falls outside a count of two, so the turn must move as well.
    state.players.currentPlayer = 0;
    state.score = finishedSheet(200);
    EXPECT_EQ((std::array<int16_t, 2>{takeFrameView(state).finishOrder[0], takeFrameView(state).finishOrder[1]}),
              (std::array<int16_t, 2>{0, 1}));
}
