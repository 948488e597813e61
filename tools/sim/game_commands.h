#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// `score TOKEN...` and `game [--seed N] [--strategy S] [--players N] [--skip] [--stats FILE]`: whole games
// through the real game logic on simulated time. Each adds its subcommand; `run` gives the exit status.
struct GameCommandOptions {
    std::vector<std::string> scoreTokens;
    uint32_t seed = 1;
    std::string strategy = "pocket";
    int players = 1;
    bool skip = false; // the player skips ahead in every delivery: the output stays the same
    // A statistics file (the game's stats.dat) the finished game is added to, as the game
    // adds it; made when missing. Empty: none.
    std::string statsPath;
};
struct GameCommands {
    CLI::App* score = nullptr;
    CLI::App* game = nullptr;
    std::shared_ptr<GameCommandOptions> options = std::make_shared<GameCommandOptions>();
};
GameCommands addGameCommands(CLI::App& app);
// Runs whichever of the two was given; -1 if neither was.
int runGameCommands(const GameCommands& commands);
