#pragma once
#include <array>
#include <cstdint>

#include "game/user_files.h"

struct GameState;

// Copies one row's ten totals, 21 marks and 21 split flags to another row.
void copyHighScoreEntry(HighScoreTable& table, int from, int to);

// Ranks a finished score sheet into the table, which stays ordered by final total,
// best first. A total equal to an entry's goes above it: ties favour the newer game.
// Every row from the new one on moves down one and the old last row is dropped.
// Returns the new row, or -1 when the sheet is below all five.
int16_t rankScoreSheet(HighScoreTable& table, const std::array<int16_t, kFrames>& frameTotals,
                       const std::array<int16_t, kDeliveries>& marks,
                       const std::array<int16_t, kDeliveries>& splitFlags);

// The click on the game-over screen: the finished game enters the table and the
// title, once the fade is over, opens on the high-score page with the new row gold.
// Only the first click of a game counts.
void insertHighScore(GameState& state);
