#include "shell/open_display.h"

#include "shell/binary_io.h"
#include "shell/message_box.h"
#include "shell/paths.h"
#include "shell/window.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

ConfigLaunch runConfigProgram(const std::filesystem::path& program)
{
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) return ConfigLaunch::CouldNotStart;
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child ? ConfigLaunch::Finished : ConfigLaunch::WaitFailed;
}

namespace {
std::optional<std::vector<uint8_t>> readSettingsFile()
{
    return readFileBytes(pathForSpelling(kDisplaySettingsFile), kDisplaySettingsSize);
}
} // namespace

OpenedDisplay openDisplay(const std::string& title, const std::filesystem::path& configProgram)
{
    OpenedDisplay opened;
    opened.settings = defaultDisplaySettings();
    std::optional<std::vector<uint8_t>> bytes = readSettingsFile();
    if (!bytes) {
        switch (runConfigProgram(configProgram)) {
        case ConfigLaunch::CouldNotStart:
            showMessageBox(kConfigErrorCaption, "Error executing config program");
            break;
        case ConfigLaunch::WaitFailed:
            showMessageBox(kConfigErrorCaption, "Error waiting for program to start");
            return opened;
        case ConfigLaunch::Finished:
            break;
        }
        bytes = readSettingsFile();
    }
    if (bytes) opened.settings = parseDisplaySettings(*bytes);

    const DisplaySettings& s = opened.settings;
    opened.windowCreated = createGameWindow(title, s.width, s.height, s.bits, s.refresh);
    if (!opened.windowCreated) showMessageBox(kShutdownErrorCaption, "AHH... It blew up creating the window!");
    return opened;
}
