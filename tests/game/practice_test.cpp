/*
 * Checks spare practice from the list of leaves up to whole sessions. A leave is a bit mask, with
 * bit i for pin i + 1, and the same mask names a leave, sets the deck, and is compared with the
 * pins standing or in play afterwards. The early tests take the list, the pin setting and the
 * tally one at a time; the later ones run throws through a headless game and then return to an
 * ordinary game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "audio/audio.h"
#include "game/flow.h"
#include "game/practice.h"
#include "headless/headless_game.h"
#include "game/scoring.h"
#include "physics/step.h"

namespace {
uint16_t standingMask(const LaneState& lane)
{
    // Built from the pins' physical state, not from their inPlay flags, so the two can be checked
    // against each other. Ten pins fit in the low ten bits.
    uint16_t mask = 0;
    for (size_t i = 0; i < lane.pins.size(); ++i)
        if (isStanding(lane.pins[i])) mask = static_cast<uint16_t>(mask | (1u << i));
    return mask;
}

const PracticeLeave* findLeave(const std::vector<PracticeLeave>& leaves, const std::string& name)
{
    // The result points into the caller's vector, so that vector must outlive it and stay
    // unchanged; null means no leave has that name.
    auto it = std::find_if(leaves.begin(), leaves.end(), [&](const PracticeLeave& l) { return l.name == name; });
    return it == leaves.end() ? nullptr : &*it;
}

TEST(PracticeLeaves, CommonSparesFirstThenTheWholeSplitTableOnce)
{
    const std::vector<PracticeLeave> leaves = practiceLeaves();
    ASSERT_FALSE(leaves.empty());
    EXPECT_EQ(leaves.front().name, "10");
    for (const char* name : {"7", "3-6-10", "2-4-5-8", "7-10", "4-7-10"})
        EXPECT_NE(findLeave(leaves, name), nullptr) << name;

    std::set<uint16_t> seen;
    for (const PracticeLeave& leave : leaves) {
        // insert reports false for a mask already in the set, which catches a repeat even under
        // another name. The filled set then serves the check that no split is absent.
        EXPECT_TRUE(seen.insert(leave.pins).second) << leave.name << " listed twice";
        EXPECT_EQ(leave.split, isSplitLeave(leave.pins)) << leave.name;
        EXPECT_EQ(leave.name, leaveName(leave.pins));
    }
    for (uint16_t split : splitLeaves()) EXPECT_TRUE(seen.count(split)) << leaveName(split);
    EXPECT_FALSE(findLeave(leaves, "10")->split);
    EXPECT_TRUE(findLeave(leaves, "7-10")->split);
}

TEST(PracticeLeaves, NamesListThePinsInOrder)
{
    EXPECT_EQ(leaveName(0), "");
    EXPECT_EQ(leaveName(1u << 9), "10");
    // Bits 2, 5 and 9 are pins 3, 6 and 10, since bits count from 0 and pins from 1.
    EXPECT_EQ(leaveName((1u << 2) | (1u << 5) | (1u << 9)), "3-6-10");
    EXPECT_EQ(leaveName(0x3ff), "1-2-3-4-5-6-7-8-9-10");
}

// The leave stands on its own spots and stays standing while nothing touches it: the
// pins the setter leaves out are out of play, not lying on the deck.
TEST(PracticeLeave, StandsExactlyTheChosenPinsAndTheyStayUp)
{
    for (const PracticeLeave& leave : practiceLeaves()) {
        LaneState lane;
        RandomGenerator random;
        initPhysicsConstants(lane, 4);
        buildGutterPath(lane);
        // A lane after a delivery: everything knocked about.
        for (Pin& pin : lane.pins) {
            // Tilted and shifted, a pin passes below only if setting the leave both rights it and
            // puts it back on its exact spot.
            pin.tiltX = 90;
            pin.x += 5;
        }
        setPracticeLeave(lane, random, leave.pins);
        EXPECT_EQ(standingMask(lane), leave.pins) << leave.name;
        for (size_t i = 0; i < lane.pins.size(); ++i) {
            const bool chosen = (leave.pins & (1u << i)) != 0;
            EXPECT_EQ(lane.pins[i].inPlay, chosen ? 1 : 0) << leave.name << " pin " << i + 1;
            if (chosen) {
                EXPECT_EQ(lane.pins[i].x, kRackPositions[i].x);
                EXPECT_EQ(lane.pins[i].z, kRackPositions[i].z);
            }
        }
        StepInputs still;
        still.ballSimulated = true;
        // With the ball taken away, a pin that falls during the 500 steps was brought down by the
        // way the leave was set.
        lane.ball.ballPresent = 0;
        for (int step = 0; step < 500; ++step) simulateLane(lane, still);
        EXPECT_EQ(standingMask(lane), leave.pins) << leave.name << " after standing still";
    }
}

TEST(PracticeTally, ADeckClearedIsMadeAnythingStandingIsMissed)
{
    PracticeTally tally;
    // How many pins stand makes no difference: the 10-pin alone and a full rack are one miss each,
    // and the two zeros are the two made.
    for (int standing : {0, 1 << 9, 0, 0x3ff}) countPracticeThrow(tally, static_cast<uint16_t>(standing));
    EXPECT_EQ(tally.made, 2);
    EXPECT_EQ(tally.missed, 2);
}
} // namespace

namespace {
// A session at the 10-pin through the real cycle: every throw is counted, the deck is
// set to the leave again, and nothing reaches the score sheet or the table.
TEST(PracticeSession, EveryThrowIsCountedAndTheLeaveIsSetAgain)
{
    // Declared before the game that is given it, so it is destroyed after the game.
    SilentAudio audio;
    HeadlessGame game(audio, 5);
    ASSERT_TRUE(game.startGame()) << game.failure();
    const uint16_t tenPin = 1u << 9;
    beginPractice(game.state(), tenPin);
    // A copy taken before the first throw, to compare with the table after the last.
    const HighScoreTable tableBefore = game.state().highScores;

    AutoPlayer player(Strategy::Random, 5);
    int made = 0;
    for (int throwNumber = 1; throwNumber <= 6; ++throwNumber) {
        ASSERT_TRUE(game.readyForDelivery());
        EXPECT_EQ(inPlayMask(game.state()), tenPin) << "throw " << throwNumber;
        const std::optional<DeliveryReport> report = game.playDelivery(player.nextThrow(game.state()));
        ASSERT_TRUE(report) << game.failure();
        const PracticeState& practice = game.state().practice;
        // Counted from the delivery's own report, so the tally is checked against a separate
        // source. The sum below then shows that each throw is counted once: one made after four
        // throws means three missed.
        if (report->standingMask == 0) ++made;
        EXPECT_EQ(practice.tally.made, made);
        EXPECT_EQ(practice.tally.made + practice.tally.missed, throwNumber);
        EXPECT_TRUE(report->fullClear);
        EXPECT_TRUE(report->readyAgain);
        EXPECT_EQ(report->inPlayWhenReady, tenPin);
        EXPECT_TRUE(report->pinsOnSpots);
    }
    // Only the practice figures of the bowler's name move.
    const PlayerStatistics* figures = findPlayer(game.state().statistics.record, "PLAYER 1");
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->practiceSpareAttempts, 6);
    EXPECT_EQ(figures->practiceSpareConversions, made);
    // A lone 10-pin is no split, so all six attempts belong to the spare figures.
    EXPECT_EQ(figures->practiceSplitAttempts, 0);
    EXPECT_EQ(figures->games, 0);
    for (int16_t mark : game.state().score.marks) EXPECT_EQ(mark, -1);
    EXPECT_EQ(game.state().delivery.gameComplete, 0);
    EXPECT_EQ(game.state().highScores.highScoreTotals, tableBefore.highScoreTotals);
}

TEST(PracticeSession, ANewGameAfterPracticeIsAGameAgain)
{
    GameState state;
    // Practice at the 7 pin must be active first, or the checks after newGame would prove nothing;
    // 0x3ff is all ten pins back in play.
    beginPractice(state, 1u << 6);
    ASSERT_EQ(state.practice.active, 1);
    newGame(state);
    EXPECT_EQ(state.practice.active, 0);
    EXPECT_EQ(inPlayMask(state), 0x3ff);
}
} // namespace
