/*
 * Keeps the high-score table in order by pushing finished sheets in from the bottom row up, and
 * handles the click that ends a game. insertHighScore gathers a sheet and a name for each player,
 * and rankFinishedSheets ranks them in turn while correcting the rows it has already handed out.
 * The best row that remains is stored for the screen.
 */
#include "game/high_scores.h"

#include "game/game_state.h"
#include "game/menus.h"

void copyHighScoreEntry(HighScoreTable& table, int from, int to)
{
    table.highScoreTotals[to] = table.highScoreTotals[from];
    table.highScoreMarks[to] = table.highScoreMarks[from];
    table.highScoreSplits[to] = table.highScoreSplits[from];
    table.names[to] = table.names[from];
}

int16_t rankScoreSheet(HighScoreTable& table, const std::array<int16_t, kFrames>& frameTotals,
                       const std::array<int16_t, kDeliveries>& marks,
                       const std::array<int16_t, kDeliveries>& splitFlags, const std::string& name)
{
    const int16_t total = frameTotals[kFrames - 1];
    int16_t pos = -1;
    // Going from the bottom up, each row is copied down before it is overwritten. With totals 200,
    // 180, 150, 120, 90 and a new 150, the 90 is lost, the 120 and the old 150 move down one, and
    // pos ends at 2.
    for (int r = kHighScoreEntries - 1; r >= 0; --r) {
        if (total < table.highScoreTotals[r][kFrames - 1]) continue;
        pos = static_cast<int16_t>(r);
        if (r < kHighScoreEntries - 1) copyHighScoreEntry(table, r, r + 1);
    }
    if (pos < 0) return -1;
    table.highScoreTotals[pos] = frameTotals;
    table.highScoreMarks[pos] = marks;
    table.highScoreSplits[pos] = splitFlags;
    table.names[pos] = name;
    return pos;
}

std::array<int16_t, kMaxPlayers> rankFinishedSheets(HighScoreTable& table,
                                                    const std::array<const ScoreSheet*, kMaxPlayers>& sheets,
                                                    const std::array<std::string, kMaxPlayers>& names, int count)
{
    std::array<int16_t, kMaxPlayers> rows;
    rows.fill(-1);
    for (int p = 0; p < count; ++p) {
        const ScoreSheet& sheet = *sheets[static_cast<size_t>(p)];
        const int16_t row =
            rankScoreSheet(table, sheet.frameTotals, sheet.marks, sheet.splitFlags, names[static_cast<size_t>(p)]);
        if (row < 0) continue;
        // The rows from the new one on moved down one; the last fell out.
        for (int earlier = 0; earlier < p; ++earlier) {
            int16_t& moved = rows[static_cast<size_t>(earlier)];
            if (moved < row) continue;
            // If an earlier player holds row 2 and the new sheet takes row 1 or 2, the earlier one
            // is now in row 3. From the last row there is nowhere to go, so the result becomes -1.
            moved = moved + 1 < kHighScoreEntries ? static_cast<int16_t>(moved + 1) : int16_t{-1};
        }
        rows[static_cast<size_t>(p)] = row;
    }
    return rows;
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

    const PlayersState& players = state.players;
    std::array<const ScoreSheet*, kMaxPlayers> sheets{};
    std::array<std::string, kMaxPlayers> names{};
    for (int p = 0; p < players.playerCount; ++p) {
        sheets[static_cast<size_t>(p)] = &playerSheet(state, p);
        names[static_cast<size_t>(p)] = players.players[static_cast<size_t>(p)].name;
    }
    const std::array<int16_t, kMaxPlayers> rows =
        rankFinishedSheets(state.highScores, sheets, names, players.playerCount);
    // Row 0 is the top of the table, so the smallest row is the best; -1 stays when no player got
    // in.
    int16_t best = -1;
    for (int p = 0; p < players.playerCount; ++p) {
        const int16_t row = rows[static_cast<size_t>(p)];
        if (row >= 0 && (best < 0 || row < best)) best = row;
    }
    state.screen.newHighScoreIndex = best;
}
