#include "models/texture.h"

#include "shell/binary_io.h"
#include "shell/paths.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fs = std::filesystem;

namespace {
// Larger than any texture OpenGL takes here.
constexpr int64_t kMaxSide = 16384;

// The size the file's header claims, checked before SDL allocates for it: a damaged
// header may claim millions of pixels on each side.
bool claimsAcceptableSize(const fs::path& path)
{
    std::optional<std::vector<uint8_t>> head = readFileBytes(path, 26);
    if (!head || head->size() < 26) return false;
    const std::vector<uint8_t>& b = *head;
    auto u16 = [&](size_t at) { return int64_t{b[at]} | (int64_t{b[at + 1]} << 8); };
    auto i32 = [&](size_t at) {
        return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(u16(at)) |
                                                         (static_cast<uint32_t>(u16(at + 2)) << 16)));
    };
    int64_t headerSize = i32(14);
    int64_t width = headerSize == 12 ? u16(18) : i32(18);
    int64_t height = headerSize == 12 ? u16(20) : i32(22);
    return std::abs(width) <= kMaxSide && std::abs(height) <= kMaxSide;
}
} // namespace

std::optional<TextureImage> readBmpImage(const fs::path& path)
{
    if (!claimsAcceptableSize(path)) return std::nullopt;
    ReadableFile file = openRegularFile(path);
    SDL_RWops* stream = file ? SDL_RWFromFP(file.get(), SDL_FALSE) : nullptr;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(stream ? SDL_LoadBMP_RW(stream, 1) : nullptr,
                                                                    SDL_FreeSurface);
    if (!loaded) return std::nullopt;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
    if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0) return std::nullopt;

    TextureImage image;
    image.width = surface->w;
    image.height = surface->h;
    image.rowBytes = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t{3};
    image.rgb.assign(image.rowBytes * static_cast<size_t>(image.height), 0);
    if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
    // SDL holds the top row first.
    for (int row = 0; row < image.height; ++row) {
        const auto* source = static_cast<const uint8_t*>(surface->pixels) +
                             static_cast<size_t>(image.height - 1 - row) * static_cast<size_t>(surface->pitch);
        std::memcpy(image.rgb.data() + static_cast<size_t>(row) * image.rowBytes, source,
                    static_cast<size_t>(image.width) * 3);
    }
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    return image;
}

uint32_t loadTexture(std::string_view name, const fs::path& dataFolder)
{
    std::optional<fs::path> path = resolveInside(dataFolder, name);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) return 0;
    std::optional<TextureImage> image = readBmpImage(*path);
    if (!image) return 0;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (image->width > largest || image->height > largest) return 0;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->rgb.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}
