#include "tools/assetgen/bowler/bowler.h"

bool generateBowler(const std::filesystem::path&) { return true; }
