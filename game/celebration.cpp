#include "game/celebration.h"

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/players.h"
#include "game/scoring.h"

namespace {
// The sheet's latest bowled slot, -1 for a blank sheet: slots are filled in order, a
// strike's skipped second slot stays blank behind it.
int latestSlot(const ScoreSheet& sheet)
{
    for (int i = kLastSlot; i >= 0; --i)
        if (sheet.marks[static_cast<size_t>(i)] >= 0) return i;
    return -1;
}

// Strikes in a row ending at `slot`, over the bowled slots only.
int strikesInARow(const ScoreSheet& sheet, int slot)
{
    int run = 0;
    for (int i = slot; i >= 0; --i) {
        const int16_t mark = sheet.marks[static_cast<size_t>(i)];
        if (mark < 0) continue;
        if (mark != kStrikeMark) break;
        ++run;
    }
    return run;
}

// The winner (first in the order of finish) and whether their sheet would take a row
// of the table the game-over click ranks every sheet into.
CelebrationState finalTotalMoment(const GameState& state)
{
    const PlayersState& players = state.players;
    const int count = players.playerCount;
    std::array<int16_t, kMaxPlayers> totals{};
    std::array<const ScoreSheet*, kMaxPlayers> sheets{};
    std::array<std::string, kMaxPlayers> names{};
    for (int p = 0; p < count; ++p) {
        const size_t at = static_cast<size_t>(p);
        sheets[at] = &playerSheet(state, p);
        totals[at] = sheets[at]->frameTotals[9];
        names[at] = players.players[at].name;
    }
    const int winner = orderOfFinish(std::span(totals).first(static_cast<size_t>(count))).front();
    HighScoreTable table = state.highScores;
    const std::array<int16_t, kMaxPlayers> rows = rankFinishedSheets(table, sheets, names, count);
    CelebrationState moment;
    moment.kind = CelebrationGameOver;
    moment.player = static_cast<int16_t>(winner);
    moment.total = totals[static_cast<size_t>(winner)];
    moment.newHighScore = rows[static_cast<size_t>(winner)] >= 0 ? 1 : 0;
    return moment;
}

static_assert(SoundFirstSting + kCelebrationKinds == SoundStingHighScore, "one sting a kind, then the high score's");

int stingFor(const CelebrationState& moment)
{
    if (moment.kind == CelebrationGameOver && moment.newHighScore == 1) return SoundStingHighScore;
    return SoundFirstSting + moment.kind - CelebrationStrike;
}
} // namespace

int16_t deliveryCelebration(const ScoreSheet& sheet)
{
    const int slot = latestSlot(sheet);
    if (slot < 0) return CelebrationNone;
    const int16_t mark = sheet.marks[static_cast<size_t>(slot)];
    if (mark == kStrikeMark) return strikesInARow(sheet, slot) == 3 ? CelebrationTurkey : CelebrationStrike;
    if (mark == kSpareMark) return CelebrationSpare;
    if (sheet.splitFlags[static_cast<size_t>(slot)] == 1) return CelebrationSplit;
    // Nothing down: a fresh rack's 0 or a later ball's miss.
    if (mark == 0 || mark == kMissMark) return CelebrationGutter;
    return CelebrationNone;
}

CelebrationState celebrationFor(const GameState& state)
{
    CelebrationState moment;
    moment.player = state.players.currentPlayer;
    if (state.practice.active == 1) {
        if (state.practice.lastMade == 1) moment.kind = CelebrationSpare;
        return moment;
    }
    if (state.delivery.gameComplete == 1) return finalTotalMoment(state);
    moment.kind = deliveryCelebration(state.score);
    return moment;
}

void beginCelebration(GameState& state, Audio& audio)
{
    CelebrationState moment = celebrationFor(state);
    moment.startTick = state.tick.tickCount;
    state.celebration = moment;
    if (moment.kind != CelebrationNone) audio.playSound(stingFor(moment), -1, 0);
}

int32_t celebrationAge(const GameState& state) { return state.tick.tickCount - state.celebration.startTick; }

int16_t shownCelebration(const GameState& state)
{
    const int32_t age = celebrationAge(state);
    return age >= 0 && age < kCelebrationTicks ? state.celebration.kind : int16_t{CelebrationNone};
}
