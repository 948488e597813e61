// Scoring by recording deliveries on a deck whose pins are set by hand, and the same
// games played through the whole delivery cycle.
#include <gtest/gtest.h>

#include <array>

#include "audio/audio.h"
#include "forced_game.h"
#include "game/flow.h"
#include "game/pinsetter.h"
#include "game/scoring.h"

namespace {
using Marks = std::array<int16_t, 21>;
using Totals = std::array<int16_t, 10>;

struct ScoreCase {
    const char* name;
    // Tokens separated by spaces, one per ball: a number is the pins that ball knocks down, and L
    // with a list names the pins it leaves standing. "L7,10" on a full rack therefore scores 8.
    std::string deliveries;
    // Codes 0 to 10 are pins, 11 is a spare, 12 a later ball that adds nothing, and -1 an empty
    // slot. Only the slots listed are checked.
    std::vector<std::pair<int, int16_t>> marks;  // slot, code
    // A total of -1 means that the frame is unfinished or still waits for its bonus balls.
    std::vector<std::pair<int, int16_t>> totals; // frame, running total
    int16_t gameComplete;
    std::vector<int> splits = {}; // slots flagged as splits
};

// The trailing space is needed, as callers append further tokens directly: repeat("0", 2) + "7"
// gives "0 0 7".
std::string repeat(const std::string& token, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += token + " ";
    return text;
}

// Fills slots 0 to 17 and leaves the total at 0, so a case that starts with it has its tenth frame
// at slot 18 and its own pins as the final score.
const std::string kNineOpenFrames = repeat("0", 18);

// In "10 10 7 2" frame 0 is 10 + 10 + 7 = 27, frame 1 adds 10 + 7 + 2 for 46, and frame 2 adds 9
// for 55. A strike leaves its second slot at -1, except in the tenth frame, where slots 18 to 20
// can hold three strikes.
std::vector<ScoreCase> cases()
{
    return {
        {"GutterFirstBallIsZero", "0", {{0, 0}, {1, -1}}, {{0, -1}}, 0},
        {"NothingMoreIsAMiss", "0 0", {{0, 0}, {1, 12}}, {{0, 0}, {1, -1}}, 0},
        {"SecondBallCountsOnlyItsOwnPins", "6 2", {{0, 6}, {1, 2}}, {{0, 8}}, 0},
        {"SpareWaitsForTheNextBall", "7 3", {{1, 11}}, {{0, -1}}, 0},
        {"SpareIsTenPlusTheNextBall", "7 3 5", {{1, 11}, {2, 5}}, {{0, 15}, {1, -1}}, 0},
        {"StrikeSkipsTheSecondSlot", "10", {{0, 10}, {1, -1}}, {{0, -1}}, 0},
        {"TwoStrikesThenSeven", "10 10 7", {{0, 10}, {2, 10}, {4, 7}}, {{0, 27}, {1, -1}}, 0},
        {"StrikesAndOpenFrame", "10 10 7 2", {}, {{0, 27}, {1, 46}, {2, 55}}, 0},
        {"TwelveStrikes", "10 10 10 10 10 10 10 10 10 10 10 10",
         {{0, 10}, {1, -1}, {16, 10}, {17, -1}, {18, 10}, {19, 10}, {20, 10}},
         {{0, 30}, {8, 270}, {9, 300}},
         1},
        {"TenthOpenEndsAfterTwo", kNineOpenFrames + "7 2", {{18, 7}, {19, 2}, {20, -1}}, {{9, 9}}, 1},
        {"TenthSpareEarnsAThirdOnAFreshRack", kNineOpenFrames + "7 3", {{19, 11}}, {{9, -1}}, 0},
        {"TenthSpareThenFive", kNineOpenFrames + "7 3 5", {{19, 11}, {20, 5}}, {{9, 15}}, 1},
        {"TenthStrikeFourSix", kNineOpenFrames + "10 4 6", {{18, 10}, {19, 4}, {20, 11}}, {{9, 20}}, 1},
        {"TenthStrikeStrikeSeven", kNineOpenFrames + "10 10 7", {{18, 10}, {19, 10}, {20, 7}},
         {{9, 27}},
         1},
        {"TenthStrikeThenTwoGutters", kNineOpenFrames + "10 0 0", {{19, 0}, {20, 12}}, {{9, 10}}, 1},
        {"TenthStrikeThenNineAndMiss", kNineOpenFrames + "10 9 0", {{19, 9}, {20, 12}}, {{9, 19}}, 1},
        {"TenthMissThenNothingMore", kNineOpenFrames + "4 0", {{18, 4}, {19, 12}}, {{9, 4}}, 1},
        {"SevenTenIsASplit", "L7,10", {{0, 8}}, {}, 0, {0}},
        {"SevenTenWithHeadPinIsNot", "L1,7,10", {{0, 7}}, {}, 0},
        {"SplitOnlyOnAFreshRack", "L4,6,7,10 L4,6", {{0, 6}, {1, 2}}, {}, 0, {0}},
        {"SplitOnTheTenthFreshRack", kNineOpenFrames + "10 L7,10", {{19, 8}}, {}, 0, {19}},
    };
}

void expectSheet(const ScoreCase& c, const GameState& state)
{
    for (auto [slot, code] : c.marks) EXPECT_EQ(state.score.marks[static_cast<size_t>(slot)], code) << "slot " << slot;
    for (auto [frame, total] : c.totals)
        EXPECT_EQ(state.score.frameTotals[static_cast<size_t>(frame)], total) << "frame " << frame;
    EXPECT_EQ(state.delivery.gameComplete, c.gameComplete);
    // Unlike marks and totals, all 21 slots are checked, so a split flagged by mistake fails as
    // well. The flag is 1 or -1, never 0.
    for (int slot = 0; slot < 21; ++slot) {
        const bool split = std::find(c.splits.begin(), c.splits.end(), slot) != c.splits.end();
        EXPECT_EQ(state.score.splitFlags[static_cast<size_t>(slot)], split ? 1 : -1) << "split flag " << slot;
    }
}

class ScoreTable : public testing::TestWithParam<ScoreCase> {};

// Runs without a lane or a clock, so a case that passes here and fails in the cycle test below
// points to the cycle and not to the scoring rules.
TEST_P(ScoreTable, RecordedByHand) { expectSheet(GetParam(), recordByHand(GetParam().deliveries)); }

// The same outcome forced through the real cycle: back wall, settle count, scoring,
// the sweep, the lane made ready again.
TEST_P(ScoreTable, PlayedThroughTheDeliveryCycle)
{
    SilentAudio audio;
    HeadlessGame game(audio, 7);
    ASSERT_TRUE(game.startGame()) << game.failure();
    AutoPlayer gutter(Strategy::Gutter, 1);
    for (const std::string& token : tokensOf(GetParam().deliveries)) {
        // The pins may only be read once the lane is ready again; earlier the mask could still
        // belong to the previous delivery.
        ASSERT_TRUE(game.runUntil([&](const GameState&) { return game.readyForDelivery(); }, 40000));
        const uint16_t standing = standingPinsMask(game.state());
        // The pins that stand now but not after the token. For the 3 in "7 3" three pins stand and
        // none may remain, so those three are knocked. The cast is needed because ~ and & work in
        // int.
        const uint16_t knock = static_cast<uint16_t>(standing & ~standingAfter(token, standing));
        const auto report = game.playDelivery(gutter.nextThrow(game.state()),
                                              [knock](GameState& s) { knockPinsDown(s, knock); });
        ASSERT_TRUE(report) << game.failure();
        EXPECT_EQ(report->standingMask, standing & ~knock) << "the gutter ball touched a pin";
    }
    expectSheet(GetParam(), game.state());
}

// GoogleTest builds the test names from this, so the case names must be unique and hold only
// letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<ScoreCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Deliveries, ScoreTable, testing::ValuesIn(cases()), caseName);

TEST(SumNextDeliveries, SkipsEmptySlotsAndCountsSparesAsTheRest)
{
    // The sheet is 10, -1, 7, 11: the empty slot 1 is passed over without counting as a delivery.
    GameState state = recordByHand("10 7 3");
    EXPECT_EQ(sumNextDeliveries(state, 1, 2), 10); // 7 and the spare's 3
    EXPECT_EQ(sumNextDeliveries(state, 1, 3), -1); // only two bowled
    // Slot 20 is the last one, so a start at 21 has nothing to add up.
    EXPECT_EQ(sumNextDeliveries(state, 21, 1), -1);
}

TEST(MarkPins, CodesCountAsTheirPins)
{
    // A spare counts as 10, the pins of both balls together, so adding the first ball's mark to it
    // would count those pins twice.
    const std::array<std::pair<int16_t, int16_t>, 6> table{{{-1, 0}, {0, 0}, {9, 9}, {10, 10}, {11, 10}, {12, 0}}};
    for (auto [code, pins] : table) EXPECT_EQ(markPins(code), pins) << code;
}

TEST(FinalReaction, CheersOnlyAbove150)
{
    // Six strikes, then open frames: 150, or 151 with one more pin in frame 8.
    const GameState exact = recordByHand(repeat("10", 6) + "0 0 0 0 0 0 0 0");
    EXPECT_EQ(exact.score.frameTotals[9], 150);
    EXPECT_EQ(exact.score.ballCleared, 0);
    const GameState above = recordByHand(repeat("10", 6) + "0 0 0 1 0 0 0 0");
    EXPECT_EQ(above.score.frameTotals[9], 151);
    EXPECT_EQ(above.score.ballCleared, 1); // the last ball cleared nothing, the total decides
}
} // namespace
