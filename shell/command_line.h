#pragma once
#include <cstdio>
#include <optional>
#include <span>
#include <string>

// How the window is opened: the mode the settings dialog chose, full screen, or a
// normal resizable window.
enum class WindowMode { FullScreen, Windowed };

struct CommandLine {
    bool help = false;
    bool version = false;
    WindowMode windowMode = WindowMode::FullScreen;
    bool noFrameCap = false; // for measuring only: no vsync and no wait after a swap
    std::string unknown; // the first option not understood; empty when all were
};

CommandLine parseCommandLine(std::span<char* const> arguments);

// --help and --version answer on standard output and exit 0; an unknown option gets
// the usage on standard error and exit 2. nullopt: start the game.
std::optional<int> answerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);
