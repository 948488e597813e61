#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/players.h"

namespace {
TEST(PlayerNames, TypedNamesAreCleanedToTheRule)
{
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
        for (int f = 0; f < 9; ++f) sheet.marks[static_cast<size_t>(2 * f)] = 10;
        sheet.marks[18] = t.first;
        sheet.marks[19] = t.second;
        sheet.marks[20] = t.third;
        EXPECT_EQ(framesBowled(sheet), t.frames) << t.first << " " << t.second << " " << t.third;
    }
}
} // namespace
