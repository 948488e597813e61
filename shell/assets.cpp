/*
 * Defines both loading steps with empty bodies, leaving the Assets unchanged.
 */
#include "shell/assets.h"

void loadAssetModels(Assets&) {}
void loadAllTextures(Assets&) {}
