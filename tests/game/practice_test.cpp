#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/practice.h"
#include "game/scoring.h"
#include "physics/step.h"

namespace {
uint16_t standingMask(const LaneState& lane)
{
    uint16_t mask = 0;
    for (size_t i = 0; i < lane.pins.size(); ++i)
        if (isStanding(lane.pins[i])) mask = static_cast<uint16_t>(mask | (1u << i));
    return mask;
}

const PracticeLeave* findLeave(const std::vector<PracticeLeave>& leaves, const std::string& name)
{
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
        lane.ball.ballPresent = 0;
        for (int step = 0; step < 500; ++step) simulateLane(lane, still);
        EXPECT_EQ(standingMask(lane), leave.pins) << leave.name << " after standing still";
    }
}

TEST(PracticeTally, ADeckClearedIsMadeAnythingStandingIsMissed)
{
    PracticeTally tally;
    for (int standing : {0, 1 << 9, 0, 0x3ff}) countPracticeThrow(tally, static_cast<uint16_t>(standing));
    EXPECT_EQ(tally.made, 2);
    EXPECT_EQ(tally.missed, 2);
}
} // namespace
