#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "shell/command_line.h"
#include "shell/display_settings.h"

enum class ConfigLaunch { Finished, CouldNotStart, WaitFailed };

// Runs the settings dialog that lies beside the game (by its absolute path: no shell,
// no PATH search) and waits for it to end.
ConfigLaunch runConfigProgram(const std::filesystem::path& program);

struct OpenedDisplay {
    DisplaySettings settings;
    bool windowCreated = false;
};

// Reads "VXL.cfg" in `settingsFolder` (running the dialog first when it is missing),
// then opens the window: full screen in the chosen mode, or a window of that size.
// Every failure is reported in a message box.
OpenedDisplay openDisplay(const std::string& title, const std::filesystem::path& configProgram,
                          const std::filesystem::path& settingsFolder, WindowMode windowMode);
