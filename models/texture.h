#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// A picture as OpenGL takes it: RGB bytes, the bottom row first (texture
// coordinates were flipped to match when the model was read). Rows are padded to
// 4 bytes, OpenGL's default unpack alignment, so widths that are not a multiple of
// four upload without touching the pixel-store state.
struct TextureImage {
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> rgb;
};

// Any BMP that SDL reads, converted to that form; nothing for an unreadable file.
std::optional<TextureImage> readBmpImage(const std::filesystem::path& path);

// The OpenGL texture of a picture named by a model's material, looked up inside
// dataFolder ignoring case; absolute names and ".." are refused. 0 when the file is
// missing or unreadable (no texture name is created then). The new texture stays
// bound. Needs the current OpenGL context.
uint32_t loadTexture(std::string_view name, const std::filesystem::path& dataFolder = "data");
