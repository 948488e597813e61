#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/player_names.h"

struct PlayersState;

// The player's options, kept in "user.cfg" (three signed 16-bit values).
struct UserOptions {
    int16_t houseSize = 1;   // 0..4 neighbouring lanes drawn on each side
    int16_t musicVolume = 2; // 0..5, the audio volume is 20 times this
    int16_t ballChoice = 0;  // 0..ballCount-1
};

inline constexpr int kHighScoreEntries = 5;
inline constexpr int kDeliveries = 21;
inline constexpr int kFrames = 10;

// A score sheet's mark codes besides the digits 0..9 of pins down, and its slots: two
// per frame, the tenth frame's three from slot 18 on.
inline constexpr int16_t kStrikeMark = 10;
inline constexpr int16_t kSpareMark = 11;
inline constexpr int16_t kMissMark = 12;
inline constexpr int kTenthFrameFirstSlot = 18;
inline constexpr int kLastSlot = 20;

// The five best games, each a complete score sheet. Marks: 0..9 pins, 10 strike,
// 11 spare, 12 miss, -1 not bowled. Splits: 1 when the delivery left a split, else -1.
// Each row's player name, empty when it has none, is kept in a file of its own so
// that "highscor.dat" stays as it always was.
struct HighScoreTable {
    std::array<std::array<int16_t, kDeliveries>, kHighScoreEntries> highScoreMarks{};
    std::array<std::array<int16_t, kFrames>, kHighScoreEntries> highScoreTotals{};
    std::array<std::array<int16_t, kDeliveries>, kHighScoreEntries> highScoreSplits{};
    std::array<std::string, kHighScoreEntries> names{};
};

inline constexpr char kUserOptionsFile[] = "user.cfg";
inline constexpr char kHighScoreFile[] = "highscor.dat";
inline constexpr char kHighScoreNamesFile[] = "highscor.nam";
inline constexpr size_t kUserOptionsSize = 6;
inline constexpr size_t kHighScoreFileSize = 520;
// Five rows of 12 bytes, row e the name of table row e, padded with zero bytes.
inline constexpr size_t kHighScoreNameBytes = 12;
inline constexpr size_t kHighScoreNamesFileSize = kHighScoreEntries * kHighScoreNameBytes;

// The ball page's players, kept in "players.cfg" beside user.cfg so that file stays as
// it always was: the count (a signed 16-bit value, 1..4), then for each of the four
// players a row of their name in 12 bytes, padded with zero bytes, and their ball
// design (signed 16-bit). The first player's ball is user.cfg's; its slot here is
// written but never read.
inline constexpr char kPlayersFile[] = "players.cfg";
inline constexpr size_t kPlayersRowSize = kPlayerNameLength + 2;
inline constexpr size_t kPlayersFileSize = 2 + 4 * kPlayersRowSize;

// Reads as far as the bytes reach over the given values. A house size or music volume
// outside its range falls back to its default, because both index button arrays.
void readUserOptions(std::span<const uint8_t> bytes, UserOptions& options);
std::vector<uint8_t> userOptionsBytes(const UserOptions& options);

// Game e of the default table scores 5 - e pins and a miss in every frame.
HighScoreTable defaultHighScores();
// Reads as far as the bytes reach over the given table. Marks outside -1..12 and
// totals outside -1..300 are taken as not bowled (-1): marks index the scoreboard's
// mark models, so a damaged file must never reach them. The rows are then put in
// order of final total, best first (equal totals as they were), as ranking expects.
void readHighScores(std::span<const uint8_t> bytes, HighScoreTable& table);
std::vector<uint8_t> highScoreBytes(const HighScoreTable& table);
// The names file over the table's names: anything but exactly five rows gives no names
// at all, and a row whose name breaks the name rule (see cleanPlayerName) gives none.
void readHighScoreNames(std::span<const uint8_t> bytes, HighScoreTable& table);
std::vector<uint8_t> highScoreNameBytes(const HighScoreTable& table);

// The players file over the given players: taken whole or not at all, so anything but
// exactly its size, a count outside 1..4 or a name that breaks the name rule (see
// cleanPlayerName) leaves every player as given. A ball design not below ballCount
// (a design since removed) becomes 0, as user.cfg's does. Whether it was taken.
bool readPlayers(std::span<const uint8_t> bytes, PlayersState& players, int ballCount);
// Names still being typed are written as they would be made final.
std::vector<uint8_t> playersBytes(const PlayersState& players);

// File wrappers: a missing file keeps the values given; writing goes through a
// temporary file and a rename. The save functions report whether the file was written.
// The high scores' names file sits beside the table's file, under its own name; it is
// read only with a table that was, so the names of the default table are empty.
void loadUserOptions(const std::filesystem::path& path, UserOptions& options);
bool saveUserOptions(const std::filesystem::path& path, const UserOptions& options);
void loadHighScores(const std::filesystem::path& path, HighScoreTable& table);
bool saveHighScores(const std::filesystem::path& path, const HighScoreTable& table);
// A players file that is there but not taken is worth a line: its players are lost at
// the next save.
void loadPlayers(const std::filesystem::path& path, PlayersState& players, int ballCount);
bool savePlayers(const std::filesystem::path& path, const PlayersState& players);
