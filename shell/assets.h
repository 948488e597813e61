#pragma once

// Every model the game draws, created and loaded once at start-up.
struct Assets {
};

// Creates and loads every model of the manifest (before any window exists).
void loadAssetModels(Assets& assets);
// Loads every model's textures (needs the OpenGL context).
void loadAllTextures(Assets& assets);
