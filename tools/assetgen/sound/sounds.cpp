#include "tools/assetgen/sound/sounds.h"

bool generateSounds(const std::filesystem::path&) { return true; }
