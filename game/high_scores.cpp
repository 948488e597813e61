#include "game/high_scores.h"

#include "game/game_state.h"
#include "game/menus.h"

void copyHighScoreEntry(HighScoreTable& table, int from, int to)
{
    table.highScoreTotals[to] = table.highScoreTotals[from];
    table.highScoreMarks[to] = table.highScoreMarks[from];
    table.highScoreSplits[to] = table.highScoreSplits[from];
}

int16_t rankScoreSheet(HighScoreTable& table, const std::array<int16_t, kFrames>& frameTotals,
                       const std::array<int16_t, kDeliveries>& marks,
                       const std::array<int16_t, kDeliveries>& splitFlags)
{
    const int16_t total = frameTotals[kFrames - 1];
    int16_t pos = -1;
    for (int r = kHighScoreEntries - 1; r >= 0; --r) {
        if (total < table.highScoreTotals[r][kFrames - 1]) continue;
        pos = static_cast<int16_t>(r);
        if (r < kHighScoreEntries - 1) copyHighScoreEntry(table, r, r + 1);
    }
    if (pos < 0) return -1;
    table.highScoreTotals[pos] = frameTotals;
    table.highScoreMarks[pos] = marks;
    table.highScoreSplits[pos] = splitFlags;
    return pos;
}

void insertHighScore(GameState& state)
{
    // Clicks go on reaching the game-over screen during the fade to the title.
    if (state.screen.finishedGameRanked) return;
    state.screen.finishedGameRanked = 1;
    state.tick.fadeOutRequested = 1;
    openHighScoresPage(state);
    state.screen.highScoresOpen = 1;
    state.screen.mainMenuSlide = kMainMenuIdle;
    const ScoreSheet& sheet = state.score;
    state.screen.newHighScoreIndex = rankScoreSheet(state.highScores, sheet.frameTotals, sheet.marks, sheet.splitFlags);
}
