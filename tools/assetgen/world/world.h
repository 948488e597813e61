#pragma once
#include <filesystem>

// Models and textures of the world and interface into GAME_FOLDER/data.
bool generateWorld(const std::filesystem::path& gameFolder);
