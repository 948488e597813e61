/*
 * Sorts the program's arguments into a CommandLine, then answers the ones that need no game.
 * Parsing prints nothing; answerCommandLine takes its result and returns an exit status, or
 * nothing when the game should start.
 */
#include "shell/command_line.h"

#include <string_view>

#ifndef KEGRUSH_VERSION
#define KEGRUSH_VERSION "unknown"
#endif

namespace {
constexpr char kUsage[] =
    "Usage: kegrush [OPTION]...\n"
    "A ten-pin bowling game.\n"
    "\n"
    "  --fullscreen    run full screen in the mode chosen in the settings (the default)\n"
    "  --windowed      run in a resizable window; Alt+Enter switches while running\n"
    "  --no-frame-cap  draw as fast as the machine can (for measuring only)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";
} // namespace

CommandLine parseCommandLine(std::span<char* const> arguments)
{
    CommandLine line;
    // Skips the program's name; an empty span has none, and stepping past its end would be
    // undefined.
    for (const char* argument : arguments.subspan(arguments.empty() ? 0 : 1)) {
        const std::string_view option = argument;
        if (option == "--help" || option == "-h") line.help = true;
        else if (option == "--version") line.version = true;
        else if (option == "--windowed") line.windowMode = WindowMode::Windowed;
        else if (option == "--fullscreen") line.windowMode = WindowMode::FullScreen;
        else if (option == "--no-frame-cap") line.noFrameCap = true;
        else if (line.unknown.empty()) line.unknown = option;
    }
    return line;
}

std::optional<int> answerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err)
{
    // Tested first, so an unknown option beside --help still ends with status 2.
    if (!line.unknown.empty()) {
        std::fprintf(err, "kegrush: unknown option '%s'\n%s", line.unknown.c_str(), kUsage);
        return 2;
    }
    if (line.help) {
        std::fputs(kUsage, out);
        return 0;
    }
    if (line.version) {
        std::fputs("kegrush " KEGRUSH_VERSION "\n", out);
        return 0;
    }
    return std::nullopt;
}
