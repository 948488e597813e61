#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/assetgen/common/vec.h"

// An RGB picture in floats (0..1), row 0 at the top: texture t = 0 is the top row,
// as the model files expect.
struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }
inline Rgb grey(float v) { return {v, v, v}; }
// From 0xRRGGBB.
Rgb hex(uint32_t rgb);

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Wraps around both edges.
    Rgb sample(float u, float v) const;
};

// Runs `paint(u, v)` for every pixel centre, u and v in [0, 1) across and down.
template <typename Paint>
void paintEach(Image& image, Paint paint)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = paint((x + 0.5f) / image.width, (y + 0.5f) / image.height);
}

// Blends `colour` over the pixels inside a disc (pixel coordinates), with a soft edge
// one pixel wide; `opacity` scales the cover.
void fillDisc(Image& image, float cx, float cy, float radius, Rgb colour, float opacity = 1);
void fillRect(Image& image, float x0, float y0, float x1, float y1, Rgb colour, float opacity = 1);
// Blends over pixels where `cover(x, y)` (0..1, pixel centre) is positive.
template <typename Cover>
void blendWhere(Image& image, Rgb colour, Cover cover)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float c = cover(x + 0.5f, y + 0.5f);
            if (c > 0) image.at(x, y) = mix(image.at(x, y), colour, clamp01(c));
        }
}

// Box blur, wrapping at the edges, `radius` pixels each way.
void blur(Image& image, int radius);

// 24-bit uncompressed BMP, bottom row first as the format stores it.
std::vector<uint8_t> encodeBmp(const Image& image);
bool isPowerOfTwo(int n);
