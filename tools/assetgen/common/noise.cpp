/*
 * Makes repeatable pseudo-random numbers and smooth noise from an integer hash. The value
 * functions hash the lattice points around a position and blend between them, and the fbm
 * functions sum those at rising frequency and falling strength. The same position and seed give
 * the same result, whatever was asked before; Sequence instead moves on a counter with each
 * number.
 */
#include "tools/assetgen/common/noise.h"

#include <cmath>

namespace noise {

uint32_t hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^ (d + 0x27D4EB2Fu) * 0x61C88647u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps 24 bits, as many as a float holds exactly, so the largest result is 16777215 / 16777216
// and never rounds up to 1.
float unit(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

namespace {
// The slope is 0 at both ends, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

int wrap(int v, int period)
{
    // A period of 0 or less turns wrapping off.
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

float lattice2(int x, int y, uint32_t seed) { return unit(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed)); }
float lattice3(int x, int y, int z, uint32_t seed)
{
    return unit(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z), seed));
}
} // namespace

float value2(float x, float y, uint32_t seed, int periodX, int periodY)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    // Periods count lattice cells. With period 4, cell 3 has x1 = 0, so the right edge blends into
    // the left.
    int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    float a = mix(lattice2(x0, y0, seed), lattice2(x1, y0, seed), tx);
    float b = mix(lattice2(x0, y1, seed), lattice2(x1, y1, seed), tx);
    return mix(a, b, ty);
}

float value3(V3 p, uint32_t seed)
{
    float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float tx = fade(p.x - fx), ty = fade(p.y - fy), tz = fade(p.z - fz);
    float c[2];
    for (int k = 0; k < 2; ++k) {
        float a = mix(lattice3(ix, iy, iz + k, seed), lattice3(ix + 1, iy, iz + k, seed), tx);
        float b = mix(lattice3(ix, iy + 1, iz + k, seed), lattice3(ix + 1, iy + 1, iz + k, seed), tx);
        c[k] = mix(a, b, ty);
    }
    return mix(c[0], c[1], tz);
}

float fbm2(float x, float y, uint32_t seed, int octaves, int periodX, int periodY)
{
    float sum = 0, amplitude = 1, total = 0, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles along with the scale, so each octave repeats over the same stretch: 4
        // cells, then 8.
        int px = periodX > 0 ? periodX << o : 0;
        int py = periodY > 0 ? periodY << o : 0;
        sum += amplitude * value2(x * scale, y * scale, seed + static_cast<uint32_t>(o) * 101u, px, py);
        total += amplitude;
        amplitude *= 0.5f;
        scale *= 2;
    }
    // Brings the sum back to the range of one octave; three octaves total 1.75. At least one
    // octave is needed.
    return sum / total;
}

float fbm3(V3 p, uint32_t seed, int octaves)
{
    float sum = 0, amplitude = 1, total = 0, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * value3(p * scale, seed + static_cast<uint32_t>(o) * 101u);
        total += amplitude;
        amplitude *= 0.5f;
        // Slightly off 2, so the octaves' lattices do not line up; this noise has no period to
        // keep.
        scale *= 2.03f;
    }
    return sum / total;
}

float Sequence::next() { return unit(hash(state_, counter_++)); }

} // namespace noise
