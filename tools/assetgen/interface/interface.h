#pragma once
#include <filesystem>

// Title screen, menu buttons and tabs, mouse hints, panels and boards, score sheet and
// marks, the letters for names and labels, and the celebration panels, into GAME_FOLDER/data.
bool generateInterface(const std::filesystem::path& gameFolder);
