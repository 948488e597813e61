#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Writes pictures as Windows BMP files for the tests: rows bottom first, padded to 4
// bytes, as 24-bit BGR or as 8-bit with a palette.
using std::size_t;
using Rgb = std::array<uint8_t, 3>;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // the top row first
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

namespace bmp_detail {
inline void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline std::vector<uint8_t> headers(const Picture& p, int bits, uint32_t paletteEntries, size_t pixelBytes)
{
    std::vector<uint8_t> out{'B', 'M'};
    uint32_t offset = 54 + paletteEntries * 4;
    put32(out, static_cast<uint32_t>(offset + pixelBytes));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(p.width));
    put32(out, static_cast<uint32_t>(p.height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(pixelBytes));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, paletteEntries);
    put32(out, 0);
    return out;
}
} // namespace bmp_detail

inline std::vector<uint8_t> bmp24(const Picture& p)
{
    size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> out = bmp_detail::headers(p, 24, 0, stride * static_cast<size_t>(p.height));
    for (int y = p.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.at(x, y);
            out.insert(out.end(), {c[2], c[1], c[0]});
        }
        out.resize(start + stride, 0);
    }
    return out;
}

inline std::vector<uint8_t> bmp8(const Picture& p)
{
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;
    for (const Rgb& c : p.pixels) {
        size_t i = 0;
        while (i < palette.size() && palette[i] != c) ++i;
        if (i == palette.size()) palette.push_back(c);
        indices.push_back(static_cast<uint8_t>(i));
    }
    size_t stride = (static_cast<size_t>(p.width) + 3) & ~size_t{3};
    std::vector<uint8_t> out =
        bmp_detail::headers(p, 8, static_cast<uint32_t>(palette.size()), stride * static_cast<size_t>(p.height));
    for (const Rgb& c : palette) out.insert(out.end(), {c[2], c[1], c[0], 0});
    for (int y = p.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < p.width; ++x) out.push_back(indices[static_cast<size_t>(y * p.width + x)]);
        out.resize(start + stride, 0);
    }
    return out;
}

// The headers of a picture of any size, depth and compression, followed by `body`
// (palette and pixels) as given: for pictures whose headers say more than they hold.
inline std::vector<uint8_t> bmpClaiming(int width, int height, int bits, uint32_t compression,
                                        uint32_t paletteEntries, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out{'B', 'M'};
    const uint32_t offset = 54 + paletteEntries * 4;
    bmp_detail::put32(out, static_cast<uint32_t>(offset + body.size() - paletteEntries * 4));
    bmp_detail::put32(out, 0);
    bmp_detail::put32(out, offset);
    bmp_detail::put32(out, 40);
    bmp_detail::put32(out, static_cast<uint32_t>(width));
    bmp_detail::put32(out, static_cast<uint32_t>(height));
    bmp_detail::put16(out, 1);
    bmp_detail::put16(out, static_cast<uint32_t>(bits));
    bmp_detail::put32(out, compression);
    bmp_detail::put32(out, static_cast<uint32_t>(body.size() - paletteEntries * 4));
    bmp_detail::put32(out, 2835);
    bmp_detail::put32(out, 2835);
    bmp_detail::put32(out, paletteEntries);
    bmp_detail::put32(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An 8-bit run-length picture of width x height in about a kilobyte: a grey palette,
// one run of 255 pixels of colour 7, then the end of the picture (the rest stays 0).
inline std::vector<uint8_t> rle8DecodingTo(int width, int height)
{
    std::vector<uint8_t> body;
    for (int i = 0; i < 256; ++i) body.insert(body.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    body.insert(body.end(), {255, 7, 0, 0, 0, 1, 0, 0});
    return bmpClaiming(width, height, 8, 1, 256, body);
}

inline Picture solid(int width, int height, Rgb colour)
{
    return {width, height, std::vector<Rgb>(static_cast<size_t>(width * height), colour)};
}
