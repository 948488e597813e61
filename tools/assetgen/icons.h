#pragma once
#include <filesystem>

// The desktop's icons for the game, a pin behind a ball, as PNG files under
// icons/hicolor/<size>x<size>/apps/ in the game folder, one per size the menus ask for.
bool generateIcons(const std::filesystem::path& gameFolder);
