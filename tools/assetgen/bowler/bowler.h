#pragma once
#include <filesystem>

// The bowler: one skinned character in six animated models, into GAME_FOLDER/data.
bool generateBowler(const std::filesystem::path& gameFolder);
