#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "shell/display_settings.h"

enum class ConfigLaunch { Finished, CouldNotStart, WaitFailed };

// Runs the settings dialog that lies beside the game (by its absolute path: no shell,
// no PATH search) and waits for it to end.
ConfigLaunch runConfigProgram(const std::filesystem::path& program);

struct OpenedDisplay {
    DisplaySettings settings;
    bool windowCreated = false;
};

// Reads "VXL.cfg" (running the dialog first when it is missing), then opens the
// window in the chosen mode. Every failure is reported in a message box.
OpenedDisplay openDisplay(const std::string& title, const std::filesystem::path& configProgram);
