/*
 * Paints tiling surfaces by computing a brightness factor for each pixel from noise and sine
 * waves, then scaling or mixing base colours with it. The noise periods are matched to the number
 * of lattice cells the picture spans, which is what joins opposite edges. boards walks the pixels
 * itself because it works in inches; the other painters hand paintEach a function of u and v.
 */
#include "tools/assetgen/common/paint.h"

#include <cmath>

#include "tools/assetgen/common/noise.h"

namespace paint {

// Works in inches across and lattice cells along. The board index is hashed with the seed, so
// neighbouring boards differ in tone and grain yet repeat exactly from run to run.
void boards(Image& image, const WoodStyle& style, int boardCount, float widthInches, float lengthInches)
{
    // Noise periods in whole lattice cells along the boards so the picture tiles.
    const int cellsAlong = static_cast<int>(std::round(lengthInches / 6.0f));
    const float boardWidth = widthInches / boardCount;
    for (int y = 0; y < image.height; ++y) {
        float v = (y + 0.5f) / image.height;
        float along = v * cellsAlong; // lattice units along the board
        for (int x = 0; x < image.width; ++x) {
            float inchX = (x + 0.5f) / image.width * widthInches;
            int board = static_cast<int>(inchX / boardWidth);
            float inBoard = inchX / boardWidth - board; // 0..1 across the board
            auto b = static_cast<uint32_t>(board);
            // Moves unit's 0..1 to plus or minus toneSpread: with 0.12 a board's colour is scaled
            // by 0.88 to 1.12.
            float tone = (noise::unit(noise::hash(b, style.seed)) - 0.5f) * 2 * style.toneSpread;
            // The grain: rings cut at an angle, wavering slowly along the board.
            float waver = noise::fbm2(along, board * 7.31f, style.seed + 11, 3, cellsAlong, 0);
            // One unit of phase is one grain line. The waver bends the lines along the board, and
            // the hashed offset keeps neighbouring boards from lining up.
            float phase = inBoard * boardWidth * style.grainPerInch + waver * style.figure * 8 +
                noise::unit(noise::hash(b, style.seed, 3)) * 10;
            float ring = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
            // The power narrows the sine's crests into thin lines: 1 stays 1, but 0.5 drops to
            // about 0.016.
            ring = std::pow(ring, 6.0f);
            // Any factor on `along` must also multiply the period, here 24 in both, or a seam
            // shows where v wraps.
            float fine = noise::fbm2(inBoard * 40, along * 24, style.seed + 29 + b, 2, 0, cellsAlong * 24);
            float streak = noise::value2(inBoard * 90, along * 2, style.seed + 41 + b, 0, cellsAlong * 2);
            Rgb c = mix(style.light, style.dark, clamp01(ring * 0.55f + (fine - 0.5f) * 0.35f + (streak - 0.5f) * 0.25f));
            c = c * (1 + tone);
            // Glue lines between boards: thin and slightly dark.
            float edge = std::min(inBoard, 1 - inBoard) * boardWidth;
            if (edge < 0.05f) c = c * 0.72f;
            else if (edge < 0.1f) c = c * 0.9f;
            c = c + grey(style.lacquer);
            image.at(x, y) = c;
        }
    }
}

// Noise runs few cells along u and many along v, which stretches it into streaks. The periods 4
// and 2 equal the cells across u, so it tiles in u; the last term darkens it towards v = 1.
void brushedMetal(Image& image, Rgb base, float streaks, uint32_t seed)
{
    paintEach(image, [&](float u, float v) {
        float s = noise::fbm2(u * 4, v * image.height * 0.5f, seed, 3, 4, 0);
        float fine = noise::value2(u * 2, v * image.height, seed + 7, 2, 0);
        return base * (0.85f + (s - 0.5f) * streaks + (fine - 0.5f) * streaks * 0.5f + 0.15f * (1 - v));
    });
}

void fabric(Image& image, Rgb base, int threads, uint32_t seed)
{
    paintEach(image, [&](float u, float v) {
        float a = std::sin(u * threads * 2 * kPi), b = std::sin(v * threads * 2 * kPi);
        // A checkerboard of thread crossings picks which of the two directions lies on top.
        bool over = (static_cast<int>(u * threads) + static_cast<int>(v * threads)) % 2 == 0;
        float weave = over ? 0.5f + 0.5f * std::fabs(a) : 0.5f + 0.5f * std::fabs(b);
        float n = noise::fbm2(u * 8, v * 8, seed, 3, 8, 8);
        return base * (0.75f + 0.25f * weave + (n - 0.5f) * 0.3f);
    });
}

void mottle(Image& image, Rgb base, float amplitude, float scale, uint32_t seed)
{
    // The period is cut to a whole number, so the picture tiles when `scale` is a whole number of
    // at least 1.
    int period = static_cast<int>(scale);
    paintEach(image, [&](float u, float v) {
        float n = noise::fbm2(u * scale, v * scale, seed, 4, period, period);
        return base * (1 + (n - 0.5f) * 2 * amplitude);
    });
}

} // namespace paint
