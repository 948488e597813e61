/*
 * Works out whose turn it is in a hot-seat game by counting complete frames on the score sheets.
 * The current bowler's sheet and next slot live in GameState, so their entry in the players array
 * is out of date until passTurn writes it back; the turn logic reads sheets through playerSheet,
 * which picks the right copy. framesBowled judges by marks but sheetComplete by running totals, so
 * the totals must be computed before the latter is asked. Name typing and the order of finish work
 * on their arguments alone.
 */
#include "game/players.h"

#include <algorithm>
#include <numeric>

#include "game/game_state.h"
#include "game/shot_replay.h"

namespace {
// Two open balls such as 7 and 2 finish the tenth, while a strike in either slot or a spare also
// needs the third: 10 then 3 stays open until the last slot is marked.
bool tenthComplete(const std::array<int16_t, kDeliveries>& marks)
{
    const int16_t first = marks[kTenthFrameFirstSlot];
    const int16_t second = marks[kTenthFrameFirstSlot + 1];
    if (first == -1 || second == -1) return false;
    const bool bonusBall = first == kStrikeMark || second == kStrikeMark || second == kSpareMark;
    return !bonusBall || marks[kLastSlot] != -1;
}
} // namespace


std::array<Player, kMaxPlayers> defaultPlayers()
{
    std::array<Player, kMaxPlayers> players{};
    for (int p = 0; p < kMaxPlayers; ++p) players[static_cast<size_t>(p)].name = defaultPlayerName(p);
    return players;
}

void setPlayerCount(PlayersState& players, int count)
{
    players.playerCount = static_cast<int16_t>(std::clamp(count, 1, kMaxPlayers));
}

void resetPlayerSheets(PlayersState& players)
{
    for (Player& player : players.players) {
        player.sheet = ScoreSheet{};
        player.ballIndex = 0;
    }
    players.currentPlayer = 0;
}

int framesBowled(const ScoreSheet& sheet)
{
    const auto& marks = sheet.marks;
    for (int f = 0; f < kFrames - 1; ++f) {
        // A strike leaves the frame's second slot at -1, so the strike mark itself has to close
        // the frame.
        const bool complete = marks[2 * f] == kStrikeMark || marks[2 * f + 1] != -1;
        if (!complete) return f;
    }
    return tenthComplete(marks) ? kFrames : kFrames - 1;
}

bool sheetComplete(const ScoreSheet& sheet) { return sheet.frameTotals[kFrames - 1] != -1; }

const ScoreSheet& playerSheet(const GameState& state, int player)
{
    const PlayersState& players = state.players;
    return player == players.currentPlayer ? state.score : players.players[static_cast<size_t>(player)].sheet;
}

int nextBowler(const GameState& state)
{
    int next = -1;
    // Starting at kFrames with a strict comparison passes over finished sheets and gives ties to
    // the earliest player: with 3, 2 and 2 frames complete, index 1 is next.
    int fewest = kFrames;
    for (int p = 0; p < state.players.playerCount; ++p) {
        const int bowled = framesBowled(playerSheet(state, p));
        if (bowled < fewest) {
            fewest = bowled;
            next = p;
        }
    }
    return next;
}

bool otherPlayersFinished(const GameState& state)
{
    for (int p = 0; p < state.players.playerCount; ++p)
        if (p != state.players.currentPlayer && !sheetComplete(playerSheet(state, p))) return false;
    return true;
}

void passTurn(GameState& state)
{
    PlayersState& players = state.players;
    const int next = nextBowler(state);
    if (next < 0 || next == players.currentPlayer) return;
    Player& leaving = players.players[static_cast<size_t>(players.currentPlayer)];
    // The live sheet and slot are saved before the next player's are loaded over them; the other
    // way round the leaving bowler's game would be lost.
    leaving.sheet = state.score;
    leaving.ballIndex = state.delivery.ballIndex;
    players.currentPlayer = static_cast<int16_t>(next);
    const Player& coming = players.players[static_cast<size_t>(next)];
    state.score = coming.sheet;
    state.delivery.ballIndex = coming.ballIndex;
    // A replay puts its record's sheet on the scoreboard as the bowler's own, so the
    // records of the player who has just finished must not reach the next one.
    invalidateShots(state);
}

int16_t currentBallDesign(const GameState& state)
{
    return state.players.players[static_cast<size_t>(state.players.currentPlayer)].ballChoice;
}

bool typeIntoName(std::string& name, char typed)
{
    if (typed == '\b') {
        if (name.empty()) return false;
        name.pop_back();
        return true;
    }
    if (name.size() >= kPlayerNameLength) return false;
    if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
    const bool letterOrDigit = (typed >= 'A' && typed <= 'Z') || (typed >= '0' && typed <= '9');
    // A space at the end is kept while typing, so the next word can follow it.
    const bool spaceFits = typed == ' ' && !name.empty() && name.back() != ' ';
    if (!letterOrDigit && !spaceFits) return false;
    name.push_back(typed);
    return true;
}

std::vector<int> orderOfFinish(std::span<const int16_t> finalTotals)
{
    std::vector<int> order(finalTotals.size());
    std::iota(order.begin(), order.end(), 0);
    auto total = [&finalTotals](int player) { return finalTotals[static_cast<size_t>(player)]; };
    // The sort has to be stable for ties: totals 150, 180, 150 give 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&total](int a, int b) { return total(a) > total(b); });
    return order;
}
