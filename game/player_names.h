#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The rule for a player's name, shared by the players' record and the high scores'
// names file (which a parser of its own reads without the rest of the game).
inline constexpr size_t kPlayerNameLength = 12;

// A typed name made fit for the scoreboard and the names file: letters upper case,
// anything but A-Z, 0-9 and space dropped, no spaces at either end or two in a row,
// at most 12 characters.
std::string cleanPlayerName(std::string_view typed);
// The name is already as cleanPlayerName leaves it (an empty name is not).
bool isCleanPlayerName(std::string_view name);

std::string defaultPlayerName(int player); // "PLAYER 1" .. "PLAYER 4"
// An edited name made final by the name rule; the player's default name if nothing of
// it is left.
std::string finishedName(std::string_view edited, int player);
