#pragma once
#include <filesystem>

struct Assets;

// Loads every model's textures from gameFolder's data folder (needs the OpenGL
// context).
void loadAllTextures(Assets& assets, const std::filesystem::path& gameFolder = ".");
