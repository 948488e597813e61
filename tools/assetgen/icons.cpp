/*
 * Draws one icon from formulas at several sizes and encodes the pixels as PNG without an image
 * library. For each size, paintIcon averages samples of iconAt, which knows the picture on a unit
 * square, and pngBytes wraps the resulting RGBA bytes in chunks. Every size is painted afresh, not
 * scaled from a larger one. The output depends on nothing but the constants here.
 */
#include "tools/assetgen/icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr char kIconName[] = "io.github.kegrush.Kegrush.png";
constexpr std::array kIconSizes = {16, 32, 48, 64, 128, 256};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Blends `colour` over `below` with the given cover (0..1), straight alpha.
Rgba over(Rgba below, Rgba colour, float cover)
{
    const float a = colour.a * cover;
    // Cover left by the top layer lets the lower one through. Half-covering opaque black with
    // opaque white gives a = 0.5, outA = 1 and channels of 0.5. Dividing by outA brings the colour
    // back to straight alpha, so the empty case must return first.
    const float outA = a + below.a * (1 - a);
    if (outA <= 0) return {};
    auto channel = [&](float top, float bottom) { return (top * a + bottom * below.a * (1 - a)) / outA; };
    return {channel(colour.r, below.r), channel(colour.g, below.g), channel(colour.b, below.b), outA};
}

// The pin's half-width at height y on a unit grid (0 top, 1 bottom): head, neck, belly.
float pinHalfWidth(float y)
{
    // Zero means off the pin; the rim test in iconAt relies on it to find the crown.
    if (y < 0.015f || y > 0.97f) return 0;
    // Half an ellipse centred at 0.14 and reaching 0.12 up and down. The max keeps the root's
    // argument from going negative beyond it.
    const float head = 0.11f * std::sqrt(std::max(0.0f, 1 - std::pow((y - 0.14f) / 0.12f, 2.0f)));
    const float neck = 0.065f;
    const float belly = 0.2f * std::sqrt(std::max(0.0f, 1 - std::pow((y - 0.62f) / 0.36f, 2.0f)));
    // Head and belly both shrink to nothing at y = 0.26, and the neck bridges that gap. It joins
    // in from 0.2 so that it does not widen the top of the head.
    if (y < 0.26f) return std::max(head, y > 0.2f ? neck : 0.0f);
    return std::max(neck, belly);
}

// Everything painted at one point of the unit square, back to front.
Rgba iconAt(float x, float y)
{
    Rgba colour;
    const float pinAxis = 0.66f;
    const float fromAxis = std::abs(x - pinAxis);
    const float halfWidth = pinHalfWidth(y);
    if (fromAxis < halfWidth) {
        // A grey rim keeps the white pin visible on a light desktop.
        const bool rim = fromAxis > halfWidth - 0.018f || pinHalfWidth(y - 0.018f) == 0;
        const bool stripe = (y > 0.27f && y < 0.31f) || (y > 0.34f && y < 0.38f);
        // The rim is chosen before the stripes, so these stop at the grey outline.
        const Rgba paint = rim ? Rgba{0.45f, 0.45f, 0.5f, 1} : stripe ? Rgba{0.8f, 0.1f, 0.12f, 1} : Rgba{0.98f, 0.97f, 0.94f, 1};
        colour = over(colour, paint, 1);
    }
    const float ballX = 0.34f, ballY = 0.64f, ballRadius = 0.3f;
    // The ball comes after the pin and hides it where they overlap, roughly x from 0.46 to 0.64.
    const float distance = std::hypot(x - ballX, y - ballY);
    if (distance < ballRadius) {
        // Lit from the upper left, dark at the rim.
        const float shine = std::clamp(1 - std::hypot(x - 0.24f, y - 0.52f) / 0.4f, 0.0f, 1.0f);
        // Shine is 1 at (0.24, 0.52) and fades to 0 at a distance of 0.4, taking blue from 0.98
        // down to 0.43.
        colour = over(colour, {0.06f + 0.3f * shine, 0.1f + 0.38f * shine, 0.43f + 0.55f * shine, 1}, 1);
        for (auto [hx, hy] : {std::pair{0.38f, 0.55f}, {0.46f, 0.6f}, {0.37f, 0.66f}})
            if (std::hypot(x - hx, y - hy) < 0.035f) colour = over(colour, {0.02f, 0.02f, 0.1f, 1}, 1);
    }
    return colour;
}

// Four by four samples a pixel, so the small sizes keep smooth edges.
std::vector<uint8_t> paintIcon(int size)
{
    constexpr int kSamples = 4;
    const auto side = static_cast<float>(size);
    auto at = [&](int pixel, int sample) {
        // Samples sit at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
        // pixel.
        return (static_cast<float>(pixel) + (static_cast<float>(sample) + 0.5f) / kSamples) / side;
    };
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c = iconAt(at(px, sx), at(py, sy));
                    // Colours are weighted by alpha so that empty samples do not darken the edges.
                    // With 4 opaque white samples of 16, r and a are both 4: the colour stays full
                    // white and alpha is 0.25, stored as 64.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            // A pixel without cover would divide by zero, so it is stored as transparent black.
            rgba.push_back(a > 0 ? byte(r / a) : 0);
            rgba.push_back(a > 0 ? byte(g / a) : 0);
            rgba.push_back(a > 0 ? byte(b / a) : 0);
            rgba.push_back(byte(a / (kSamples * kSamples)));
        }
    return rgba;
}

// Inverting on entry and exit lets an earlier result be passed as `crc` to carry on over more
// data.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction turns a set low bit into an all-ones mask and a clear one into zero,
        // applying the polynomial without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// High byte first, as PNG numbers and the zlib checksum need: 256 becomes 0, 0, 1, 0.
void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void appendChunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& data)
{
    appendU32(png, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts after the length.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendU32(png, crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored (uncompressed) blocks: the icons are small, and it needs
// no compressor to stay the same bytes everywhere.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> out = {0x78, 0x01};
    // The largest size a stored block's 16-bit length can hold. The 256-pixel icon has 256 * 1025
    // = 262400 bytes of rows and takes five blocks, the last of 260 bytes.
    constexpr size_t kBlock = 65535;
    // The second condition gives empty input one empty final block, since a stream needs a final
    // block.
    for (size_t at = 0; at < raw.size() || at == 0; at += kBlock) {
        const size_t length = std::min(kBlock, raw.size() - at);
        out.push_back(at + length >= raw.size() ? 1 : 0);
        // The length goes low byte first, followed by its complement, which decoders check.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        if (raw.empty()) break;
    }
    // Adler-32 of the uncompressed bytes. Reducing at every step keeps both sums below 65521, so
    // each fits its half of the result.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendU32(out, (b << 16) | a);
    return out;
}

// `rgba` must hold size * size * 4 bytes in rows from the top. The header chunk has to come first
// and IEND last.
std::vector<uint8_t> pngBytes(int size, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendU32(header, static_cast<uint32_t>(size));
    appendU32(header, static_cast<uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    appendChunk(png, "IHDR", header);
    std::vector<uint8_t> rows;
    const size_t stride = static_cast<size_t>(size) * 4;
    for (int y = 0; y < size; ++y) {
        // This byte leads every row, making a stored row one byte longer than the stride.
        rows.push_back(0); // no filter
        rows.insert(rows.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                    rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    appendChunk(png, "IDAT", storedZlib(rows));
    appendChunk(png, "IEND", {});
    return png;
}
} // namespace

bool generateIcons(const std::filesystem::path& gameFolder)
{
    for (int size : kIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = gameFolder / "icons/hicolor" / (side + "x" + side) / "apps";
        // This form throws if the folder cannot be made, whereas a file that does not open returns
        // false. Either way, sizes already written stay on disk.
        std::filesystem::create_directories(folder);
        const std::vector<uint8_t> png = pngBytes(size, paintIcon(size));
        std::ofstream out(folder / kIconName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / kIconName).c_str());
            return false;
        }
    }
    return true;
}
