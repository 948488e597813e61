#pragma once
#include <array>
#include <cstdint>

#include "game/players.h"
#include "game/stats_page.h"
#include "game/statistics.h"

struct GameState;

// The per-name figures as the game keeps them: the record read at start-up, the
// gutter balls of the game being bowled (one set per player, by delivery slot, as
// the lane reports them), and whether the finished game has gone into the record.
struct StatisticsState {
    Statistics record;
    std::array<GutterBalls, kMaxPlayers> gutters{};
    int16_t gameRecorded = 0; // the game on the lane has been added to the record
    int16_t unsaved = 0;      // the record changed since it was last handed to the file
    StatsPageState page;
};

// A new game: no gutter balls yet, nothing recorded.
void resetGameStatistics(GameState& state);
// The lane's gutter event: the delivery being bowled went into a gutter. A replay is
// not the game (a shot loaded from the file may be another ball at the same slot), so
// while one runs nothing is noted.
void noteGutterBall(GameState& state);
// Once the game is over, and not during a replay, every player's finished sheet goes
// into the record under their name, once per game.
void recordFinishedGame(GameState& state);
