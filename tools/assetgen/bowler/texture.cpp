#include "tools/assetgen/bowler/texture.h"

#include <cmath>
#include <functional>

#include "tools/assetgen/common/noise.h"

namespace bowler {
namespace {

using Painter = std::function<Rgb(float u, float v)>;

void paintTile(Image& image, const Tile& tile, const Painter& paint)
{
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    const int x0 = static_cast<int>(tile.s0 * w), x1 = static_cast<int>(tile.s1 * w);
    const int y0 = static_cast<int>(tile.t0 * h), y1 = static_cast<int>(tile.t1 * h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.at(x, y) = paint((static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0),
                (static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0));
}

// 0 at the front of a turned part, 1 at its back.
float aroundFromFront(float u) { return std::abs(u - 0.5f) * 2; }

// 1 at the sides of a turned part (a quarter turn from the front), 0 at front and back.
float sideways(float u)
{
    const float s = std::sin(2 * kPi * u);
    return s * s;
}

// A soft ridge of width w centred on 0.
float ridge(float d, float w) { return std::exp(-(d * d) / (w * w)); }

// Cloth that hangs in folds: long soft creases running down and slightly slanted,
// darker in their hollows, with a fine weave mottle.
float folds(float u, float v, uint32_t seed, float periods)
{
    const float wave = noise::fbm2(u * periods, v * 2.0f, seed, 3, static_cast<int>(periods), 0);
    const float weave = noise::value2(u * 96, v * 96, seed + 7, 96, 0);
    return (wave - 0.5f) * 0.35f + (weave - 0.5f) * 0.05f;
}

Rgb shirt(float u, float v)
{
    Rgb c = shirtColour();
    // The front panels of a bowling shirt, down each side of the buttons.
    const float fromFront = std::abs(u - 0.5f);
    const bool panel = fromFront > 0.03f && fromFront < 0.075f && v < 0.5f;
    if (panel) c = hex(0xe8e2d0);
    if (fromFront < 0.006f) c = c * 0.8f; // the button placket's seam
    for (float b : {0.12f, 0.25f, 0.38f})
        if (std::abs(v - b) < 0.012f && fromFront < 0.012f) c = grey(0.93f); // buttons
    // Folds, deeper towards the waist where the shirt is tucked in and gathers.
    float shade = folds(u, v, 11, 8) * (0.6f + 0.8f * v);
    // Creases from the armpits down towards the belt.
    for (float side : {-1.0f, 1.0f}) {
        const float armpit = 0.5f + side * 0.22f;
        shade -= 0.12f * ridge(u - armpit + side * 0.06f * v, 0.025f) * smoothstep(0.05f, 0.4f, v);
    }
    // Shading baked in: darker at the sides, lighter where front and back face the
    // lights, so the cloth keeps its colour on average; shadow under the chest and the collar.
    shade -= 0.16f * (sideways(u) - 0.5f);
    shade -= 0.08f * ridge(v - 0.5f, 0.07f);
    shade -= 0.15f * smoothstep(0.06f, 0.0f, v);
    return c * (1 + shade);
}

Rgb sleeve(float u, float v)
{
    Rgb c = shirtColour();
    float shade = folds(u, v, 23, 4) * 1.2f;
    shade -= 0.16f * (sideways(u) - 0.5f);
    // The hem at the bottom, turned up.
    if (v > 0.9f) shade -= 0.2f;
    return c * (1 + shade);
}

Rgb skinColour() { return hex(0xd9a27e); }

Rgb skin(float u, float v)
{
    const float mottle = noise::fbm2(u * 8, v * 8, 31, 3, 8, 8) - 0.5f;
    return skinColour() * (1 + 0.08f * mottle - 0.08f * aroundFromFront(u));
}

// An ellipse's cover in tile space, with a soft rim of about a pixel.
float ellipse(float u, float v, float cu, float cv, float ru, float rv, float soft = 0.15f)
{
    const float d = std::hypot((u - cu) / ru, (v - cv) / rv);
    return smoothstep(1 + soft, 1 - soft, d);
}

Rgb head(float u, float v)
{
    Rgb c = skin(u, v);
    // Warmth on the cheeks and the lips' colour, shadow under the chin and in the eye sockets.
    for (float side : {-1.0f, 1.0f}) {
        c = mix(c, hex(0xd98872), 0.35f * ellipse(u, v, 0.5f + side * 0.085f, 0.58f, 0.04f, 0.06f, 0.9f));
        c = c * (1 - 0.12f * ellipse(u, v, 0.5f + side * kEyeU, kEyeV, 0.04f, 0.045f, 0.8f));
    }
    c = c * (1 - 0.25f * smoothstep(0.75f, 0.95f, v));
    // Eyebrows, slightly arched.
    for (float side : {-1.0f, 1.0f}) {
        const float du = u - (0.5f + side * kEyeU);
        const float brow = kEyeV - 0.06f + 40 * du * du;
        c = mix(c, hex(0x3d2818), ellipse(u, v, 0.5f + side * kEyeU, brow, 0.038f, 0.011f));
    }
    // The eyes: white, a brown iris, the pupil and a glint.
    for (float side : {-1.0f, 1.0f}) {
        const float cu = 0.5f + side * kEyeU;
        c = mix(c, hex(0xf2ede6), ellipse(u, v, cu, kEyeV, 0.028f, 0.022f));
        c = mix(c, hex(0x5a3a22), ellipse(u, v, cu, kEyeV, 0.013f, 0.02f));
        c = mix(c, hex(0x141010), ellipse(u, v, cu, kEyeV, 0.006f, 0.01f));
        c = mix(c, grey(1), ellipse(u, v, cu - 0.004f, kEyeV - 0.007f, 0.003f, 0.005f));
        // The upper lid's line.
        c = mix(c, hex(0x4a2f22), ellipse(u, v, cu, kEyeV - 0.019f, 0.03f, 0.006f));
    }
    // The mouth: a closed smile, the lower lip catching the light.
    {
        const float du = u - 0.5f;
        const float line = 0.655f - 14 * du * du;
        c = mix(c, hex(0x8a4a3e), ellipse(u, v, 0.5f, line, 0.05f, 0.008f));
        c = mix(c, hex(0xc47c6c), 0.6f * ellipse(u, v, 0.5f, line + 0.018f, 0.035f, 0.01f));
    }
    // The shadow the nose casts down its side.
    c = c * (1 - 0.15f * ellipse(u, v, 0.5f, 0.58f, 0.02f, 0.02f, 0.9f));
    return c;
}

Rgb hair(float u, float v)
{
    const float strands = noise::fbm2(u * 48, v * 4, 41, 3, 48, 0);
    const float sheen = ridge(v - 0.35f, 0.15f) * 0.25f;
    return hex(0x3d2818) * (0.75f + 0.5f * strands + sheen);
}

Rgb trousers(float u, float v)
{
    Rgb c = hex(0x33363d);
    float shade = folds(u, v, 53, 6) * 0.8f;
    // The pressed crease down the front, and wrinkles behind the knee.
    shade += 0.25f * ridge(u - 0.5f, 0.01f);
    shade -= 0.2f * ridge(v - 0.55f, 0.04f) * smoothstep(0.6f, 0.9f, aroundFromFront(u));
    shade -= 0.15f * aroundFromFront(u) * aroundFromFront(u);
    return c * (1 + shade);
}

Rgb shoe(float u, float v)
{
    // Red leather; every face of the shoe shows the whole tile, so its edges carry the
    // welt's darker line and a row of stitches just inside it.
    Rgb c = hex(0x9a2222) * (0.92f + 0.1f * noise::value2(u * 32, v * 32, 61));
    const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    if (edge < 0.05f) c = c * 0.7f;
    const bool stitch = edge > 0.09f && edge < 0.11f && std::fmod((u + v) * 24, 1.0f) < 0.5f;
    if (stitch) c = hex(0xe8e2d0);
    return c;
}

Rgb sole(float u, float v) { return hex(0xefeae0) * (0.9f + 0.1f * noise::value2(u * 16, v * 16, 67)); }

Rgb belt(float u, float v)
{
    Rgb c = hex(0x1d1510) * (0.9f + 0.2f * noise::value2(u * 64, v * 8, 71));
    // The buckle at the front.
    if (std::abs(u - 0.5f) < 0.03f) c = hex(0xb8a878);
    return c;
}

} // namespace

Rgb shirtColour() { return hex(0x2f6fa8); }

Image bowlerTexture()
{
    Image image(kTextureSize, kTextureSize, skinColour());
    paintTile(image, kShirtTile, shirt);
    paintTile(image, kSleeveTile, sleeve);
    paintTile(image, kHeadTile, head);
    paintTile(image, kSkinTile, skin);
    paintTile(image, kTrousersTile, trousers);
    paintTile(image, kHairTile, hair);
    paintTile(image, kShoeTile, shoe);
    paintTile(image, kSoleTile, sole);
    paintTile(image, kBeltTile, belt);
    return image;
}

} // namespace bowler
