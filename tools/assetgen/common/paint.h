#pragma once
#include <cstdint>

#include "tools/assetgen/common/image.h"

// Procedural surfaces. Every painter is a pure function of its position and seed.
namespace paint {

struct WoodStyle {
    Rgb light;      // early wood
    Rgb dark;       // late wood, the grain lines
    float grainPerInch = 2.5f; // grain lines across one inch of board
    float toneSpread = 0.12f;  // board-to-board variation of tone
    float figure = 0.35f;      // how strongly the grain wavers along the board
    float lacquer = 0.08f;     // gloss lift of the finish
    uint32_t seed = 1;
};

// Boards running along v: `boards` across the picture's width, which covers
// `widthInches` by `lengthInches` of floor; the pattern tiles in v. `zOffset` shifts
// the grain along the boards so consecutive pictures continue one another.
void boards(Image& image, const WoodStyle& style, int boards, float widthInches, float lengthInches);

// Brushed metal with fine streaks along u.
void brushedMetal(Image& image, Rgb base, float streaks, uint32_t seed);
// A tight fabric weave, for the pit curtain and the padding.
void fabric(Image& image, Rgb base, int threadsAcross, uint32_t seed);
// Gentle mottling of a base colour by fractal noise (amplitude 0..1).
void mottle(Image& image, Rgb base, float amplitude, float scale, uint32_t seed);

} // namespace paint
