#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The game's data names files the way its original platform did: backslashes or
// slashes, an optional leading ".\", and any letter case ("data\sound\x.mp3",
// "data/Ball.ms3d", ".\tunes\Song04-1.wma"). These helpers turn such a spelling into
// a real path on a case-sensitive file system.

// Splits a spelling into its components: backslashes count as separators, "." and
// empty components are dropped. ".." is kept (callers decide whether to allow it).
std::optional<std::filesystem::path> normalizeSpelling(std::string_view spelled);

// Finds an existing file or folder for the spelling, relative to `base` unless the
// spelling is absolute. Each component matches exactly if that entry exists,
// otherwise the first entry of its folder (in name order) that is equal ignoring
// ASCII case. Nothing found: nullopt.
std::optional<std::filesystem::path> resolvePath(std::string_view spelled,
                                                 const std::filesystem::path& base = ".");

// The path to open for a spelling: the resolved one when the file exists, else the
// normalised spelling itself (so opening it fails the usual way, or creates it).
std::filesystem::path pathForSpelling(std::string_view spelled, const std::filesystem::path& base = ".");

// A name taken from a data file (a texture name inside a model) resolved inside
// `folder`: absolute names and any ".." component are refused, so data cannot
// reach outside its folder.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& folder, std::string_view name);

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Where the game reads its data and keeps the player's files. A game folder (the
// build's, or one unpacked somewhere the player may write) keeps everything beside
// the program, as it always has. An installed tree (the programs in <prefix>/lib/kegrush,
// the data in <prefix>/share/kegrush) keeps the player's files in the XDG folders.
struct GameFolders {
    std::filesystem::path data;      // holds data/ and the demo tunes' Tunes/
    std::filesystem::path config;    // VXL.cfg, user.cfg, players.cfg
    std::filesystem::path saves;     // highscor.dat and its companions, saveshot.000
    std::filesystem::path userTunes; // the player's own tunes; empty beside the program
    bool beside = true;
};

// The environment's say in it: empty strings for unset variables.
struct UserEnvironment {
    std::string home;
    std::string xdgConfigHome;
    std::string xdgDataHome;
};
UserEnvironment userEnvironmentFromProcess();

// The data folder of an installed tree, when `programFolder` is its lib/kegrush and
// holds no data of its own.
std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& programFolder);

// What the file system says about the program's folder.
struct ProgramFolderFacts {
    std::optional<std::filesystem::path> installedData; // see installedDataFolder
    bool writable = false;
    bool holdsSettings = false; // the settings file is already there
};

// The choice itself, with the file system's answers given. Beside the program only
// when it is not installed and its folder is writable or already holds the settings
// (a game folder set up before it was made read-only keeps its player's files). XDG
// variables that are unset or not absolute fall back to ~/.config and ~/.local/share;
// with no absolute HOME either, config and saves are empty: nowhere to keep anything.
GameFolders chooseGameFolders(const std::filesystem::path& programFolder, const ProgramFolderFacts& facts,
                              const UserEnvironment& environment);

// Probes the program's folder (for `settingsFile`, spelled in any letter case) and the
// environment, then chooses. The game and the settings dialog both ask this, so they
// agree on where the settings are.
GameFolders gameFoldersFor(const std::filesystem::path& programFolder, std::string_view settingsFile);

// Whether a file can be made in `folder` (tried, then removed).
bool canWriteIn(const std::filesystem::path& folder);

// Makes the user folders that do not exist yet. An empty string when all are there,
// else a sentence for the player saying which one could not be made and why.
std::string makeUserFolders(const GameFolders& folders);
