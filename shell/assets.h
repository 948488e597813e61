#pragma once
#include "models/ms3d_model.h"

// Every model the game draws, created and loaded once at start-up and kept until the
// program ends. A model whose file is missing stays empty and draws nothing.
struct Assets {
    Ms3dModel bowlerModel;
    Ms3dModel bowlerExcitementModel;
    Ms3dModel bowlerLetdownModel;
    Ms3dModel bowlerWithBallModel;
    Ms3dModel bowlerGettingBallModel;
    Ms3dModel bowlerGettingBallNoBallModel;
    int16_t ballCount = 0;
};

// Creates and loads every model of the manifest (before any window exists).
void loadAssetModels(Assets& assets);
// Loads every model's textures (needs the OpenGL context).
void loadAllTextures(Assets& assets);
