/*
 * Builds the list of leaves and runs a practice session on the ordinary game state. beginPractice
 * starts a game, marks the session active and swaps in the leave. From then on recordPracticeThrow
 * judges each throw by the pins still standing and asks for the full-clear cycle, and setNextRack
 * supplies the leave as the rack until endPractice clears the session.
 */
#include "game/practice.h"

#include <algorithm>
#include <initializer_list>

#include "game/flow.h"
#include "game/game_state.h"
#include "game/pinsetter.h"
#include "game/scoring.h"

namespace {
// Pin n goes to bit n - 1, so {3, 6, 10} gives 4 + 32 + 512 = 548.
uint16_t pinsOf(std::initializer_list<int> numbers)
{
    uint16_t mask = 0;
    for (int n : numbers) mask = static_cast<uint16_t>(mask | (1u << (n - 1)));
    return mask;
}

// The leaves players practise most: the corner pins, the single pins a light or a
// high hit leaves, and the clusters that want the ball in one exact spot.
std::vector<uint16_t> commonSpares()
{
    return {pinsOf({10}),          pinsOf({7}),       pinsOf({6}),        pinsOf({4}),
            pinsOf({3, 6, 10}),    pinsOf({2, 4, 7}), pinsOf({2, 4, 5, 8}), pinsOf({3, 5, 6, 9}),
            pinsOf({1, 2, 4, 7}),  pinsOf({1, 3, 6, 10}), pinsOf({5}),    pinsOf({2, 8}),
            pinsOf({3, 9}),        pinsOf({6, 10}),   pinsOf({4, 7})};
}
} // namespace

std::string leaveName(uint16_t pins)
{
    std::string name;
    for (int n = 1; n <= 10; ++n) {
        if ((pins & (1u << (n - 1))) == 0) continue;
        if (!name.empty()) name += '-';
        name += std::to_string(n);
    }
    return name;
}

std::vector<PracticeLeave> practiceLeaves()
{
    std::vector<PracticeLeave> leaves;
    auto add = [&leaves](uint16_t pins) {
        const bool known =
            std::any_of(leaves.begin(), leaves.end(), [pins](const PracticeLeave& l) { return l.pins == pins; });
        if (!known) leaves.push_back({leaveName(pins), pins, isSplitLeave(pins)});
    };
    for (uint16_t pins : commonSpares()) add(pins);
    for (uint16_t pins : splitLeaves()) add(pins);
    return leaves;
}

void setPracticeLeave(LaneState& lane, RandomGenerator& random, uint16_t pins, float height)
{
    // The whole rack is placed first and the pins outside the leave are then taken out; bit i of
    // the mask belongs to lane.pins[i].
    placePins(lane, random, height, 1);
    for (size_t i = 0; i < lane.pins.size(); ++i)
        if ((pins & (1u << i)) == 0) lane.pins[i].inPlay = 0;
}

void countPracticeThrow(PracticeTally& tally, uint16_t standingAfter)
{
    if (standingAfter == 0) {
        ++tally.made;
    } else {
        ++tally.missed;
    }
}

void beginPractice(GameState& state, uint16_t leave)
{
    newGame(state);
    state.practice = PracticeState{};
    state.practice.active = 1;
    state.practice.leave = leave;
    // setNextRack reads active and leave, so it has to come after both are set; with active still
    // 0 it would place a full rack.
    setNextRack(state, kFreshRackHeight);
}

void recordPracticeThrow(GameState& state)
{
    PracticeState& practice = state.practice;
    const uint16_t standing = standingPinsMask(state);
    countPracticeThrow(practice.tally, standing);
    practice.lastMade = standing == 0 ? 1 : 0;
    // Practice counts only towards the name's practice figures, never its games.
    const Player& bowler = state.players.players[static_cast<size_t>(state.players.currentPlayer)];
    // The split flag comes from the leave thrown at, not from the pins left after the throw.
    addPracticeThrow(state.statistics.record, bowler.name, isSplitLeave(practice.leave), standing == 0);
    state.statistics.unsaved = 1;
    state.score.ballCleared = standing == 0 ? 1 : 0;
    // A miss asks for the full clear too, so leftover pins are removed and the next throw meets
    // the complete leave again.
    state.delivery.settleCounter = kFullClearCycle;
}

void endPractice(GameState& state) { state.practice = PracticeState{}; }

void setNextRack(GameState& state, float height)
{
    if (state.practice.active == 1) {
        setPracticeLeave(state.lane, state.random, state.practice.leave, height);
    } else {
        placePins(state.lane, state.random, height, 1);
    }
}
