#include "tools/assetgen/world/world.h"

bool generateWorld(const std::filesystem::path&) { return true; }
