#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/player_names.h"
#include "game/scoring.h"

struct GameState;

inline constexpr int kMaxPlayers = 4;

// One bowler of a hot-seat game. While another player bowls, their sheet and next
// slot wait here; the one bowling plays on GameState::score and DeliveryState::ballIndex,
// so scoring, the scoreboard and the replays never need to know whose turn it is.
struct Player {
    std::string name;       // see cleanPlayerName
    int16_t ballChoice = 0; // a ball design, 0..ballCount-1
    ScoreSheet sheet;
    int16_t ballIndex = 0;
};

std::array<Player, kMaxPlayers> defaultPlayers();

struct PlayersState {
    int16_t playerCount = 1;   // 1..kMaxPlayers, in turn order
    int16_t currentPlayer = 0; // whose sheet is GameState::score
    std::array<Player, kMaxPlayers> players = defaultPlayers();
};

// Clamped to 1..kMaxPlayers.
void setPlayerCount(PlayersState& players, int count);
// A new game: every sheet blank, the first player up. Names and balls stay.
void resetPlayerSheets(PlayersState& players);

// Frames the sheet has complete, 0..10, counted from the first frame on.
int framesBowled(const ScoreSheet& sheet);
// The tenth frame's total is known (the sheet's totals are up to date).
bool sheetComplete(const ScoreSheet& sheet);
// Player p's sheet: the live one for the player bowling.
const ScoreSheet& playerSheet(const GameState& state, int player);

// Whose frame comes next: the first player, in turn order, with the fewest frames
// complete, so each bowls one frame in turn; -1 once everyone's tenth is complete.
int nextBowler(const GameState& state);
// Every player but the one bowling has finished the tenth frame.
bool otherPlayersFinished(const GameState& state);
// Where the next delivery is made ready: when the bowler's frame is over, their sheet
// is put aside and the next player's comes in, with their ball design. With one
// player nothing changes.
void passTurn(GameState& state);
// The ball design of the player bowling.
int16_t currentBallDesign(const GameState& state);

// One typed character (see typedCharacter) applied to a name being edited: '\b' takes
// the last character off; a letter (upper-cased), digit or space joins the end while
// the name is shorter than kPlayerNameLength, a space never first nor twice in a row.
// Anything else is refused. Whether the name changed.
bool typeIntoName(std::string& name, char typed);

// Players by final total, best first; equal totals keep turn order.
std::vector<int> orderOfFinish(std::span<const int16_t> finalTotals);
