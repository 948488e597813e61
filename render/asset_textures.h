#pragma once
#include <filesystem>

struct Assets;

// Loads every model's textures from gameFolder's data folder (needs the OpenGL
// context), but the ball page's designs, which wait until it shows them.
void loadAllTextures(Assets& assets, const std::filesystem::path& gameFolder = ".");

// The ball page shows one design at a time: the one shown wears its picture, loaded
// when it is first shown, and the one shown before lets go of its own (a design the
// balls in play wear stays with them). From the data folder loadAllTextures used.
void wearOnlyBallDesign(Assets& assets, int shown);
