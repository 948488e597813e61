#include "game/scoring.h"

#include <array>
#include <initializer_list>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/assets.h"
#include "game/celebration.h"
#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/model_animation.h"
#include "game/pinsetter.h"
#include "game/players.h"
#include "physics/lane.h"

namespace {
constexpr uint16_t pinsMask(std::initializer_list<int> pinNumbers)
{
    uint16_t mask = 0;
    for (int n : pinNumbers) mask = static_cast<uint16_t>(mask | (1u << (n - 1)));
    return mask;
}

// Leaves that count as splits, each exactly the standing pins, in the order tested.
constexpr std::array<uint16_t, 23> kSplitLeaves{
    pinsMask({7, 10}),        pinsMask({7, 8, 10}),     pinsMask({7, 9, 10}),       pinsMask({8, 10}),
    pinsMask({7, 9}),         pinsMask({3, 7, 10}),     pinsMask({2, 4, 7, 8, 10}), pinsMask({3, 6, 7, 10}),
    pinsMask({2, 4, 7, 10}),  pinsMask({4, 7, 10}),     pinsMask({6, 7, 10}),       pinsMask({4, 7, 8, 10}),
    pinsMask({6, 7, 9, 10}),  pinsMask({3, 6, 7, 9, 10}), pinsMask({2, 7, 10}),     pinsMask({2, 7, 8, 10}),
    pinsMask({3, 7, 9, 10}),  pinsMask({4, 6, 7, 10}),  pinsMask({4, 10}),          pinsMask({6, 7}),
    pinsMask({4, 6}),         pinsMask({4, 8, 10}),     pinsMask({6, 7, 9}),
};

bool strikeOrSpare(int16_t code) { return code == kStrikeMark || code == kSpareMark; }

// The mark of slot i for d pins down on the deck now (cumulative on this rack).
int16_t markFor(const std::array<int16_t, kDeliveries>& marks, int i, int16_t d)
{
    if (i < kTenthFrameFirstSlot && i % 2 == 1) {
        const int16_t added = static_cast<int16_t>(d - markPins(marks[i - 1]));
        if (d == 10) return kSpareMark;
        return added == 0 ? kMissMark : added;
    }
    if (i == 19) {
        const int16_t first = marks[18];
        if (d == 10) return first == kStrikeMark ? kStrikeMark : kSpareMark;
        if (d - markPins(first) == 0 && first < 10) return kMissMark;
        if (first == kStrikeMark) return d;
        return static_cast<int16_t>(d - markPins(first));
    }
    if (i == kLastSlot) {
        const int16_t m = marks[19];
        if (d == 10 && !strikeOrSpare(m)) return kSpareMark;
        if ((d == 0 || d - markPins(m) == 0) && !strikeOrSpare(m)) return kMissMark;
        if (d == 10) return kStrikeMark;
        if (!strikeOrSpare(m)) return static_cast<int16_t>(d - markPins(m));
        return d;
    }
    return d; // a first delivery on a fresh rack: 10 is a strike
}

// The delivery was bowled at a fresh rack.
bool firstOnRack(const std::array<int16_t, kDeliveries>& marks, int i)
{
    if (i < kTenthFrameFirstSlot) return i % 2 == 0;
    if (i == kTenthFrameFirstSlot) return true;
    return strikeOrSpare(marks[i - 1]);
}

int frameValue(const GameState& state, int f)
{
    const auto& marks = state.score.marks;
    const int16_t first = marks[2 * f];
    const int16_t second = marks[2 * f + 1];
    if (first == -1) return -1;
    if (first == kStrikeMark) {
        const int16_t bonus = sumNextDeliveries(state, 2 * f + 1, 2);
        return bonus == -1 ? -1 : 10 + bonus;
    }
    if (second == -1) return -1;
    if (second == kSpareMark) {
        const int16_t bonus = sumNextDeliveries(state, 2 * f + 2, 1);
        return bonus == -1 ? -1 : 10 + bonus;
    }
    return markPins(second) + markPins(first);
}

// The bowler's frame ends with a strike or a second ball before the tenth, and in the
// tenth once its two or three balls are in; the turn then passes (see passTurn).
bool frameOver(const GameState& state, int slot)
{
    if (slot < kTenthFrameFirstSlot) return slot % 2 == 1 || state.score.marks[static_cast<size_t>(slot)] == kStrikeMark;
    return sheetComplete(state.score);
}

// A cleared deck is always set again. So is the deck after a frame's last ball, for
// the next frame or the next player, unless the whole game is over: its last pins
// stay standing.
bool freshRackFollows(const GameState& state, int slot, int16_t pinsDown)
{
    return pinsDown == 10 || (frameOver(state, slot) && state.delivery.gameComplete == 0);
}

bool reactionCueReached(Model& model, int cueFrame) { return model.currentFrame() >= cueFrame; }

int voiceLineFor(GameState& state, bool excitement)
{
    // Each player's last ball is commented on by their final total.
    if (sheetComplete(state.score)) {
        const int16_t total = state.score.frameTotals[9];
        if (total < 100) return SoundEndgame0;
        if (total < 200) return SoundEndgame0 + 1;
        if (total < 300) return SoundEndgame0 + 2;
        return SoundEndgame0 + 3;
    }
    const int k = randomChoice(state.random, 6);
    return (excitement ? SoundExcitement0 : SoundLetDown0) + k;
}
} // namespace

int16_t markPins(int16_t code)
{
    if (code >= 0 && code <= 9) return code;
    if (code == kStrikeMark || code == kSpareMark) return 10;
    return 0;
}

int16_t sumNextDeliveries(const GameState& state, int start, int count)
{
    const auto& marks = state.score.marks;
    int taken = 0;
    int sum = 0;
    for (int j = start; j <= kLastSlot && taken < count; ++j) {
        const int16_t code = marks[j];
        if (code < 0 || code > kMissMark) continue;
        sum += code == kSpareMark ? 10 - marks[j - 1] : markPins(code);
        ++taken;
    }
    return taken < count ? -1 : static_cast<int16_t>(sum);
}

void computeFrameTotals(GameState& state)
{
    ScoreSheet& score = state.score;
    std::array<int, kFrames> values{};
    for (int f = 0; f < 9; ++f) values[f] = frameValue(state, f);

    const bool tenthHasBonus = score.marks[18] == kStrikeMark || strikeOrSpare(score.marks[19]);
    const int16_t tenth = sumNextDeliveries(state, kTenthFrameFirstSlot, tenthHasBonus ? 3 : 2);
    values[9] = tenth;

    // Running sums up to the first frame not yet known; it and all later ones stay -1.
    int running = 0;
    bool known = true;
    for (int f = 0; f < kFrames; ++f) {
        if (known && values[f] == -1) known = false;
        if (known) running += values[f];
        score.frameTotals[f] = known ? static_cast<int16_t>(running) : int16_t{-1};
    }
    state.delivery.gameComplete = sheetComplete(score) && otherPlayersFinished(state) ? 1 : 0;
    if (sheetComplete(score)) score.ballCleared = score.frameTotals[9] > 150 ? 1 : 0;
}

uint16_t standingPinsMask(const GameState& state)
{
    uint16_t mask = 0;
    for (int i = 0; i < 10; ++i)
        if (isStanding(state.lane.pins[i])) mask = static_cast<uint16_t>(mask | (1u << i));
    return mask;
}

std::span<const uint16_t> splitLeaves() { return kSplitLeaves; }

bool isSplitLeave(uint16_t standingPins)
{
    for (uint16_t leave : kSplitLeaves)
        if (leave == standingPins) return true;
    return false;
}

void recordDelivery(GameState& state, Audio&)
{
    ScoreSheet& score = state.score;
    DeliveryState& delivery = state.delivery;
    const int16_t d = countPinsDown(state.lane);
    const int i = delivery.ballIndex;
    if (state.practice.active == 1) {
        recordPracticeThrow(state);
        return;
    }
    if (i < 0 || i > kLastSlot) return; // no slot left: the game is over

    score.marks[i] = markFor(score.marks, i, d);
    if (firstOnRack(score.marks, i) && d > 1 && d < 10 && isSplitLeave(standingPinsMask(state)))
        score.splitFlags[i] = 1;
    keepLeave(state, score.splitFlags[i] == 1);

    if (d == 10 && i < kTenthFrameFirstSlot && i % 2 == 0) delivery.ballIndex += 1; // a strike skips the frame's second slot
    score.ballCleared = d == 10 ? 1 : 0;
    computeFrameTotals(state);
    delivery.settleCounter = freshRackFollows(state, i, d) ? kFullClearCycle : kKeepStandingCycle;
    delivery.ballIndex += 1;
}

void triggerReaction(GameState& state, Assets& assets, Audio& audio)
{
    DeliveryState& delivery = state.delivery;
    // Only once the delivery is recorded and the camera is back behind the bowler.
    if (!(delivery.settleCounter > 2800 && state.camera.cameraZ < -741 && delivery.reactionState == ReactionNone)) return;
    delivery.reactionState = ReactionPlaying;
    startAnimation(*bowlerModelFor(reactionShown(state.score.ballCleared), assets));
    beginCelebration(state, audio);
}

void playReactionVoiceLine(GameState& state, Assets& assets, Audio& audio)
{
    if (state.delivery.reactionState != ReactionPlaying) return;
    const BowlerShown reaction = reactionShown(state.score.ballCleared);
    Model& model = *bowlerModelFor(reaction, assets);
    const bool excitement = reaction == BowlerShown::Cheer;
    if (!reactionCueReached(model, excitement ? 20 : 10)) return;
    audio.playSound(voiceLineFor(state, excitement), -1, 0);
    state.delivery.reactionState = ReactionVoiced;
}
