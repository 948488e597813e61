#pragma once
#include <filesystem>

// Title screen, menu buttons, mouse hints, panels, score sheet and marks, and the
// letters for names and labels, and the celebration panels, into GAME_FOLDER/data.
bool generateInterface(const std::filesystem::path& gameFolder);
