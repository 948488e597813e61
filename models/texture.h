#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SharedTextures;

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

// The most pixels a picture may have: 2048 x 2048, eight times the largest picture of
// the game's art (512 x 1024) and sixteen times most of it (512 x 512). At the budget
// a picture is 12 MB as RGB, however small its file (run-length pictures can be tiny).
inline constexpr int64_t kMaxTexturePixels = int64_t{2048} * 2048;

// Any BMP that SDL reads, converted to that form; nothing for an unreadable file, a
// picture over the budget, an uncompressed one whose file is shorter than its pixels,
// or when memory runs out. `why` says which.
std::optional<TextureImage> readBmpImage(const std::filesystem::path& path, std::string* why = nullptr);

// The OpenGL texture of a picture named by a model's material, looked up inside
// dataFolder ignoring case; absolute names and ".." are refused. 0 when the file is
// missing (silently) or refused (the reason goes to standard error); no texture name
// is created then. The new texture stays bound. Needs the current OpenGL context.
// A picture of the world whose sides are powers of two (all of the game's art) is
// uploaded with its chain of halved copies and minified from the two nearest
// (GL_LINEAR_MIPMAP_LINEAR); any other keeps its one picture, texel for texel, filtered
// linearly.
enum class TextureUse {
    World,  // seen at any distance and angle
    Screen, // the interface: drawn facing the screen at about the size it was painted
};
uint32_t loadTexture(std::string_view name, const std::filesystem::path& dataFolder = "data",
                     TextureUse use = TextureUse::World);

// The textures one model has loaded, by the file each came from: materials naming one
// file, in whatever spelling of its case, share one texture. Refused files are kept
// too (as 0), so each is read and reported once.
using TexturesByFile = std::map<std::filesystem::path, uint32_t>;
// With `shared`, a file new to this model is taken from there (uploaded only if no
// other model holds it, for the use of the model that uploads it) and counts this
// model as one more holder.
uint32_t loadTextureOnce(TexturesByFile& loaded, std::string_view name, const std::filesystem::path& dataFolder,
                         SharedTextures* shared = nullptr, TextureUse use = TextureUse::World);
// One model lets go of the textures it loaded (each name once): deleted at once
// without `shared`, else when their last holder lets go.
void releaseTextures(const std::vector<uint32_t>& textures, SharedTextures* shared = nullptr);
