#include "tools/assetgen/interface/interface.h"

bool generateInterface(const std::filesystem::path&) { return true; }
