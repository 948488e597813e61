/*
 * Samples, paints, blurs and encodes RGB pictures held as floats. The drawing calls blend into the
 * image in place, so a later call covers an earlier one, and they clip their loops to the picture.
 * Sampling and blurring treat opposite edges as neighbours instead, so a tiling texture stays
 * seamless. Encoding comes last, because that is where values are clamped and rounded to bytes.
 */
#include "tools/assetgen/common/image.h"

#include <algorithm>
#include <cassert>
#include <cmath>

Rgb hex(uint32_t rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

Rgb Image::sample(float u, float v) const
{
    // Pixel centres lie at halves, so half a pixel comes off to make a whole fx land on a centre:
    // with width 4, u = 0.125 gives fx = 0 and column 0 unmixed.
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    // The % operator keeps the sign of its left side, hence the added width: column -1 of 4
    // becomes 3.
    auto wrapX = [&](int x) { return ((x % width) + width) % width; };
    auto wrapY = [&](int y) { return ((y % height) + height) % height; };
    int x0 = wrapX(static_cast<int>(x0f)), x1 = wrapX(static_cast<int>(x0f) + 1);
    int y0 = wrapY(static_cast<int>(y0f)), y1 = wrapY(static_cast<int>(y0f) + 1);
    return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
}

void fillDisc(Image& image, float cx, float cy, float radius, Rgb colour, float opacity)
{
    int x0 = std::max(0, static_cast<int>(cx - radius - 2)), x1 = std::min(image.width - 1, static_cast<int>(cx + radius + 2));
    int y0 = std::max(0, static_cast<int>(cy - radius - 2)), y1 = std::min(image.height - 1, static_cast<int>(cy + radius + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Cover falls from 1 to 0 as the centre's distance goes from radius - 0.5 to radius +
            // 0.5.
            float cover = clamp01(radius - d + 0.5f) * opacity;
            if (cover > 0) image.at(x, y) = mix(image.at(x, y), colour, cover);
        }
}

void fillRect(Image& image, float x0, float y0, float x1, float y1, Rgb colour, float opacity)
{
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(image.width - 1, static_cast<int>(std::ceil(x1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(image.height - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            // Length of the pixel's span that the rectangle overlaps: x0 = 2.25 covers 0.75 of
            // pixel 2. Pixels that floor and ceil bring in without an overlap get 0.
            float cx = clamp01(std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0));
            float cy = clamp01(std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0));
            float cover = cx * cy * opacity;
            if (cover > 0) image.at(x, y) = mix(image.at(x, y), colour, cover);
        }
}

void blur(Image& image, int radius)
{
    if (radius <= 0) return;
    // The rows are averaged into a copy, so no pixel reads a neighbour that is already blurred;
    // the columns are then averaged from the copy back into the image.
    Image temp = image;
    float k = 1.0f / (2 * radius + 1);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Rgb sum;
            for (int d = -radius; d <= radius; ++d) sum = sum + image.at(((x + d) % image.width + image.width) % image.width, y);
            temp.at(x, y) = sum * k;
        }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Rgb sum;
            for (int d = -radius; d <= radius; ++d) sum = sum + temp.at(x, ((y + d) % image.height + image.height) % image.height);
            image.at(x, y) = sum * k;
        }
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

namespace {
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }
} // namespace

std::vector<uint8_t> encodeBmp(const Image& image)
{
    assert(image.width > 0 && image.height > 0);
    // BMP rows fill whole groups of four bytes: width 5 needs 15 bytes and is padded to 16.
    uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, static_cast<uint32_t>(image.width));
    put32(out, static_cast<uint32_t>(image.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // no compression
    put32(out, pixelBytes);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means that the bottom row comes first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            out.push_back(toByte(p.b));
            out.push_back(toByte(p.g));
            out.push_back(toByte(p.r));
        }
        for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}
