#pragma once
#include <cstdint>

#include "tools/assetgen/common/vec.h"

// Deterministic noise for painting: integer hashing only, so every run and every
// machine paints the same pixels.
namespace noise {

uint32_t hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// A value in [0, 1) from a hash.
float unit(uint32_t h);

// Smooth value noise in [0, 1]. `period` (> 0) makes the 2D form tile with that period in x and y.
float value2(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
float value3(V3 p, uint32_t seed);

// Fractal sums of octaves, normalised to [0, 1]. Periods double with each octave.
float fbm2(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0);
float fbm3(V3 p, uint32_t seed, int octaves);

// A sequence of pseudo-random numbers for placing things (sparkles, knots).
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state_(seed) {}
    float next(); // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
    uint32_t counter_ = 0;
};

} // namespace noise
