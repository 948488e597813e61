/*
 * Collects gutter balls by player and delivery slot while a game is bowled, then adds each
 * player's finished sheet to the record. resetGameStatistics has to run before the next game, or
 * gameRecorded stays 1 and that game is not added.
 */
#include "game/game_statistics.h"

#include "game/game_state.h"

void resetGameStatistics(GameState& state)
{
    state.statistics.gutters = {};
    state.statistics.gameRecorded = 0;
}

void noteGutterBall(GameState& state)
{
    if (state.shots.replayBackupHeld == 1) return;
    const int player = state.players.currentPlayer;
    const int slot = state.delivery.ballIndex;
    // Both numbers index fixed arrays, so an event outside either range is dropped.
    if (player < 0 || player >= kMaxPlayers || slot < 0 || slot >= kDeliveries) return;
    state.statistics.gutters[player].inGutter[slot] = true;
}

void recordFinishedGame(GameState& state)
{
    StatisticsState& statistics = state.statistics;
    if (state.delivery.onTitle == 1 || state.delivery.gameComplete == 0 || statistics.gameRecorded == 1) return;
    if (state.shots.replayBackupHeld == 1) return;
    statistics.gameRecorded = 1;
    for (int p = 0; p < state.players.playerCount; ++p)
        addFinishedGame(statistics.record, state.players.players[p].name, playerSheet(state, p), statistics.gutters[p]);
    statistics.unsaved = 1;
}
