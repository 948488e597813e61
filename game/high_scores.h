#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/players.h"
#include "game/user_files.h"

struct GameState;

// Copies one row's ten totals, 21 marks, 21 split flags and name to another row.
void copyHighScoreEntry(HighScoreTable& table, int from, int to);

// Ranks a finished score sheet into the table, which stays ordered by final total,
// best first. A total equal to an entry's goes above it: ties favour the newer game.
// Every row from the new one on moves down one and the old last row is dropped.
// Returns the new row, or -1 when the sheet is below all five.
int16_t rankScoreSheet(HighScoreTable& table, const std::array<int16_t, kFrames>& frameTotals,
                       const std::array<int16_t, kDeliveries>& marks,
                       const std::array<int16_t, kDeliveries>& splitFlags, const std::string& name = {});

// Ranks the first `count` sheets one after the other, in turn order, each with its
// player's name. Returns each one's row once all are in (a later, better sheet pushes
// an earlier one down or out), -1 for a sheet not in the table.
std::array<int16_t, kMaxPlayers> rankFinishedSheets(HighScoreTable& table,
                                                    const std::array<const ScoreSheet*, kMaxPlayers>& sheets,
                                                    const std::array<std::string, kMaxPlayers>& names, int count);

// The click on the game-over screen: every player's finished game enters the table and
// the title, once the fade is over, opens on the high-score page with the best new
// row gold. Only the first click of a game counts.
void insertHighScore(GameState& state);
