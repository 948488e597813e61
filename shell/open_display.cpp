/*
 * Gets the display settings and opens the game window with them. The settings file is read first;
 * if it is missing, the settings program is run to its end and the file is read once more.
 * Defaults are set beforehand and stand when no bytes could be read.
 */
#include "shell/open_display.h"

#include "base/binary_io.h"
#include "base/paths.h"
#include "shell/message_box.h"
#include "shell/window.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

ConfigLaunch runConfigProgram(const std::filesystem::path& program)
{
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns an error number instead of setting errno; the child gets this process's
    // environment.
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) return ConfigLaunch::CouldNotStart;
    int status = 0;
    pid_t waited = 0;
    do {
        // A signal can interrupt the wait, which then starts over. The child's exit status is not
        // looked at, so Finished only means that it ended.
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child ? ConfigLaunch::Finished : ConfigLaunch::WaitFailed;
}

namespace {
// No bytes and an empty refusal mean the file is missing; openDisplay tells a first start by that.
struct SettingsRead {
    std::optional<std::vector<uint8_t>> bytes;
    std::string refusal; // set when the file is there but was not read
};

SettingsRead readSettingsFile(const std::filesystem::path& folder)
{
    SettingsRead read;
    const std::filesystem::path path = pathForSpelling(kDisplaySettingsFile, folder);
    read.bytes = readFileBytes(path, kDisplaySettingsSize, &read.refusal);
    if (!read.refusal.empty()) {
        std::fprintf(stderr, "kegrush: %s is not read (%s); the default mode is used\n", path.c_str(),
                     read.refusal.c_str());
    }
    return read;
}
} // namespace

OpenedDisplay openDisplay(const std::string& title, const std::filesystem::path& configProgram,
                          const std::filesystem::path& settingsFolder, WindowMode windowMode)
{
    OpenedDisplay opened;
    opened.settings = defaultDisplaySettings();
    SettingsRead read = readSettingsFile(settingsFolder);
    // The dialog is for a first start; a file that is there but unreadable is
    // treated like a damaged one, with the defaults.
    if (!read.bytes && read.refusal.empty()) {
        switch (runConfigProgram(configProgram)) {
        case ConfigLaunch::CouldNotStart:
            showMessageBox(kConfigErrorCaption, "Error executing config program");
            break;
        case ConfigLaunch::WaitFailed:
            showMessageBox(kConfigErrorCaption, "Error waiting for program to start");
            // Leaves with windowCreated still false, which main takes as the end of the run.
            return opened;
        case ConfigLaunch::Finished:
            break;
        }
        // Read again even if the program could not start; a file still missing leaves the
        // defaults.
        read = readSettingsFile(settingsFolder);
    }
    if (read.bytes) opened.settings = parseDisplaySettings(*read.bytes);

    const DisplaySettings& s = opened.settings;
    opened.windowCreated = createGameWindow(title, s.width, s.height, s.bits, s.refresh, windowMode);
    if (!opened.windowCreated) showMessageBox(kShutdownErrorCaption, "AHH... It blew up creating the window!");
    return opened;
}
