#include "models/texture.h"

#include "base/binary_io.h"
#include "models/model.h"
#include "base/paths.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace fs = std::filesystem;

namespace {
// What the start of a BMP file says about its pixels.
struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0; // negative for a picture stored top row first
    int64_t bitsPerPixel = 0;
    uint32_t compression = 0;
    int64_t pixelsStart = 0;
};

// Little-endian fields of the first bytes of the file.
struct HeaderBytes {
    const std::vector<uint8_t>& b;
    int64_t u16(size_t at) const { return int64_t{b[at]} | (int64_t{b[at + 1]} << 8); }
    uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) | (static_cast<uint32_t>(u16(at + 2)) << 16); }
    int64_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }
};

// The file header (14 bytes) and the start of the picture header: the 12-byte form of
// the oldest files, or any longer one, whose first 20 bytes agree.
std::optional<BmpHeader> readBmpHeader(const fs::path& path, std::string& why)
{
    std::optional<std::vector<uint8_t>> head = readFileBytes(path, 34);
    if (!head || head->size() < 26 || (*head)[0] != 'B' || (*head)[1] != 'M') {
        why = "not a BMP file";
        return std::nullopt;
    }
    HeaderBytes h{*head};
    BmpHeader header;
    const int64_t headerSize = h.u32(14);
    if (headerSize == 12) {
        header.width = h.u16(18);
        header.height = h.u16(20);
        header.bitsPerPixel = h.u16(24);
    } else {
        if (head->size() < 30) {
            why = "the BMP header is cut short";
            return std::nullopt;
        }
        header.width = h.i32(18);
        header.height = h.i32(22);
        header.bitsPerPixel = h.u16(28);
        header.compression = head->size() >= 34 && headerSize >= 20 ? h.u32(30) : 0;
    }
    // A missing offset means the pixels follow the headers, as SDL reads them.
    header.pixelsStart = h.u32(10) != 0 ? int64_t{h.u32(10)} : 14 + headerSize;
    return header;
}

// Checked on the claimed sides, before anything is allocated for them: a damaged or
// hostile header may claim millions of pixels on each side.
bool withinPixelBudget(const BmpHeader& header, std::string& why)
{
    const int64_t width = std::abs(header.width);
    const int64_t height = std::abs(header.height); // at most 2^31 each: the product fits
    if (width > 0 && height > 0 && width * height <= kMaxTexturePixels) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%" PRId64 " x %" PRId64 " pixels; a picture may have at most %" PRId64, width,
                  height, kMaxTexturePixels);
    why = text;
    return false;
}

// An uncompressed picture holds every row, padded to 4 bytes, so its file cannot be
// shorter than they are. Run-length pictures may be far smaller than their pixels:
// the budget is what bounds those.
bool fileHoldsItsPixels(const BmpHeader& header, const fs::path& path, std::string& why)
{
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (header.compression != kRgb && header.compression != kBitFields && header.compression != kAlphaBitFields) {
        return true;
    }
    std::error_code error;
    const auto fileSize = static_cast<int64_t>(fs::file_size(path, error));
    if (error) {
        why = "the file's size cannot be read";
        return false;
    }
    const int64_t rowBytes = (std::abs(header.width) * header.bitsPerPixel + 31) / 32 * 4;
    const int64_t needed = header.pixelsStart + rowBytes * std::abs(header.height);
    if (fileSize >= needed) return true;
    char text[160];
    std::snprintf(text, sizeof text, "the file has %" PRId64 " bytes; its %" PRId64 " x %" PRId64 " pixels need %" PRId64,
                  fileSize, std::abs(header.width), std::abs(header.height), needed);
    why = text;
    return false;
}

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// SDL holds the top row first; the texture wants the bottom row first, rows padded to 4.
TextureImage bottomRowFirst(SDL_Surface& surface)
{
    TextureImage image;
    image.width = surface.w;
    image.height = surface.h;
    image.rowBytes = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t{3};
    image.rgb.assign(image.rowBytes * static_cast<size_t>(image.height), 0);
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    for (int row = 0; row < image.height; ++row) {
        const auto* source = static_cast<const uint8_t*>(surface.pixels) +
                             static_cast<size_t>(image.height - 1 - row) * static_cast<size_t>(surface.pitch);
        std::memcpy(image.rgb.data() + static_cast<size_t>(row) * image.rowBytes, source,
                    static_cast<size_t>(image.width) * 3);
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return image;
}

std::optional<TextureImage> decodeBmp(const fs::path& path, std::string& why)
{
    std::string refusal;
    ReadableFile file = openRegularFile(path, &refusal);
    if (!file) {
        why = refusal.empty() ? std::string("cannot be opened") : refusal;
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromFP(file.get(), SDL_FALSE);
    SurfacePointer loaded(stream ? SDL_LoadBMP_RW(stream, 1) : nullptr, SDL_FreeSurface);
    if (!loaded) {
        why = std::string("unreadable BMP: ") + SDL_GetError();
        return std::nullopt;
    }
    SurfacePointer surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
    loaded.reset();
    if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0) {
        why = std::string("the picture does not convert: ") + SDL_GetError();
        return std::nullopt;
    }
    return bottomRowFirst(*surface);
}

void reportRefusedPicture(const fs::path& path, const std::string& why)
{
    std::fprintf(stderr, "kegrush: picture \"%s\" left out: %s\n", path.c_str(), why.c_str());
}

// Errors left by earlier calls would be taken for this upload's.
void clearGlErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool isGrey(const TextureImage& image)
{
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* p = image.rgb.data() + static_cast<size_t>(row) * image.rowBytes;
        for (int x = 0; x < image.width; ++x, p += 3)
            if (p[0] != p[1] || p[1] != p[2]) return false;
    }
    return true;
}

// One byte a pixel, rows padded to 4 like the RGB ones.
std::vector<uint8_t> greyLevels(const TextureImage& image)
{
    const size_t rowBytes = (static_cast<size_t>(image.width) + 3) & ~size_t{3};
    std::vector<uint8_t> levels(rowBytes * static_cast<size_t>(image.height), 0);
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* from = image.rgb.data() + static_cast<size_t>(row) * image.rowBytes;
        uint8_t* to = levels.data() + static_cast<size_t>(row) * rowBytes;
        for (int x = 0; x < image.width; ++x) to[x] = from[3 * x];
    }
    return levels;
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// GLU makes the halved copies only of sides that are powers of two; any other picture
// it would first rescale, so those keep their one picture, texel for texel. All of the
// game's art has such sides.
bool takesHalvedCopies(const TextureImage& image) { return isPowerOfTwo(image.width) && isPowerOfTwo(image.height); }

// GLU uploads its halved copies, packed without row padding, under the caller's
// unpack alignment: at the default 4 the driver reads past the end of a copy whose
// rows are not a multiple of 4 bytes (a grey copy 2 texels wide). So the picture is
// handed over without padding too, at an alignment of 1. `pixels` has its rows padded
// to 4 bytes, as the pictures are kept.
bool uploadWithHalvedCopies(int width, int height, GLint internalFormat, GLenum format, const void* pixels)
{
    const size_t texelBytes = format == GL_LUMINANCE ? 1 : 3;
    const size_t tightRow = static_cast<size_t>(width) * texelBytes;
    const size_t paddedRow = (tightRow + 3) & ~size_t{3};
    std::vector<uint8_t> tight(tightRow * static_cast<size_t>(height));
    const auto* from = static_cast<const uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        std::memcpy(tight.data() + static_cast<size_t>(row) * tightRow, from + static_cast<size_t>(row) * paddedRow,
                    tightRow);
    }
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool uploaded =
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE, tight.data()) == 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return uploaded;
}

// A grey picture (every mask, and a few others) is kept as luminance: a quarter of the
// memory of RGB, which the driver stores with a fourth byte. Modulated or replaced it
// gives the same colour as the grey RGB picture, so nothing drawn changes.
//
// With halved copies the picture costs a third more memory. They are what keeps the
// lane, the approach and the floor still: seen at a grazing angle one pixel covers
// dozens of texels, and from the full picture alone it would pick one texel of the
// grain, another with every inch the camera moves. False when GLU refuses (out of
// memory, for one).
//
// GLU's copies of every picture raised the game's peak memory in play by 30 MB, where
// the copies hold 10; copies made by our own halving cost the same, so it is Mesa's
// taking each level apart. Mesa's own GL_GENERATE_MIPMAP costs 11 MB, but adds a
// second to the start-up.
bool uploadPixels(const TextureImage& image, bool withHalvedCopies)
{
    GLint internalFormat = 3;
    GLenum format = GL_RGB;
    const void* pixels = image.rgb.data();
    std::vector<uint8_t> levels;
    if (isGrey(image)) {
        levels = greyLevels(image);
        internalFormat = GL_LUMINANCE8;
        format = GL_LUMINANCE;
        pixels = levels.data();
    }
    if (withHalvedCopies) return uploadWithHalvedCopies(image.width, image.height, internalFormat, format, pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image.width, image.height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return true;
}

uint32_t uploadTexture(const fs::path& path, TextureUse use)
{
    std::string why;
    std::optional<TextureImage> image = readBmpImage(path, &why);
    if (!image) {
        reportRefusedPicture(path, why);
        return 0;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (image->width > largest || image->height > largest) {
        reportRefusedPicture(path, "larger than this OpenGL's largest texture, " + std::to_string(largest));
        return 0;
    }

    clearGlErrors();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool withHalvedCopies = use == TextureUse::World && takesHalvedCopies(*image);
    if (!uploadPixels(*image, withHalvedCopies) || glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteTextures(1, &texture);
        reportRefusedPicture(path, "OpenGL is out of memory");
        return 0;
    }
    // Blended between the two nearest copies, so no seam shows across the lane where
    // one copy gives way to the next.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, withHalvedCopies ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

std::optional<fs::path> findTexture(std::string_view name, const fs::path& dataFolder)
{
    std::optional<fs::path> path = resolveInside(dataFolder, name);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) return std::nullopt;
    return path;
}
} // namespace

std::optional<TextureImage> readBmpImage(const fs::path& path, std::string* why)
{
    std::string reason;
    std::optional<TextureImage> image;
    try {
        std::optional<BmpHeader> header = readBmpHeader(path, reason);
        if (header && withinPixelBudget(*header, reason) && fileHoldsItsPixels(*header, path, reason)) {
            image = decodeBmp(path, reason);
        }
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    }
    if (!image && why) *why = reason;
    return image;
}

uint32_t loadTexture(std::string_view name, const fs::path& dataFolder, TextureUse use)
{
    std::optional<fs::path> path = findTexture(name, dataFolder);
    return path ? uploadTexture(*path, use) : 0;
}

namespace {
uint32_t holdSharedTexture(SharedTextures& shared, const fs::path& path, TextureUse use)
{
    auto [entry, isNew] = shared.byFile.try_emplace(path);
    if (isNew) entry->second.texture = uploadTexture(path, use);
    if (entry->second.texture != 0) ++entry->second.holders;
    return entry->second.texture;
}

// Refused files (0) are never let go of: they stay refused and are not read again.
template <typename Map>
std::optional<bool> letGoIn(Map& textures, uint32_t texture)
{
    for (auto entry = textures.begin(); entry != textures.end(); ++entry) {
        if (entry->second.texture != texture) continue;
        if (--entry->second.holders > 0) return false;
        textures.erase(entry);
        return true;
    }
    return std::nullopt;
}

bool letGoOfSharedTexture(SharedTextures& shared, uint32_t texture)
{
    if (std::optional<bool> last = letGoIn(shared.byFile, texture)) return *last;
    if (std::optional<bool> last = letGoIn(shared.covers, texture)) return *last;
    return true; // not from there: this model's own
}
} // namespace

uint32_t loadTextureOnce(TexturesByFile& loaded, std::string_view name, const fs::path& dataFolder,
                         SharedTextures* shared, TextureUse use)
{
    std::optional<fs::path> path = findTexture(name, dataFolder);
    if (!path) return 0;
    auto known = loaded.find(*path);
    if (known != loaded.end()) return known->second;
    const uint32_t texture = shared ? holdSharedTexture(*shared, *path, use) : uploadTexture(*path, use);
    loaded.emplace(*path, texture);
    return texture;
}

void releaseTextures(const std::vector<uint32_t>& textures, SharedTextures* shared)
{
    std::vector<GLuint> unused;
    for (uint32_t texture : textures) {
        if (texture != 0 && (!shared || letGoOfSharedTexture(*shared, texture))) unused.push_back(texture);
    }
    if (!unused.empty()) glDeleteTextures(static_cast<GLsizei>(unused.size()), unused.data());
}
