#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

// Writes 8-bit RGB pixels (top row first, rows packed) as a PNG. The image data is
// stored without compression: the viewer's pictures are small and this needs no library.
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb);
