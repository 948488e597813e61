#pragma once
#include <filesystem>

// Effects, voice lines and music into GAME_FOLDER/data/sound and GAME_FOLDER/Tunes.
bool generateSounds(const std::filesystem::path& gameFolder);
