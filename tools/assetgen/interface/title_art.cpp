// The title screen's art: the tile that scrolls behind everything, and the overlay in
// front of it (a vignette that settles the edges, and the name as a logo along the top,
// clear of the menu arc below it and of the spinning pin's head at its left).
#include <cmath>
#include <vector>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

// The background tile: 16 units, drawn in a grid whose steps are 16, centred on its origin.
constexpr float kTile = 16;
constexpr float kMotifCell = 4; // divides the tile, so the motifs repeat across its edges

// A pin's side view, height 3 centred on the origin, from its half widths down the pin.
Sdf pinSilhouette()
{
    const std::vector<std::array<float, 2>> profile{{-1.5f, 0.0f}, {-1.47f, 0.14f}, {-1.38f, 0.25f},
        {-1.2f, 0.31f}, {-1.0f, 0.3f}, {-0.78f, 0.22f}, {-0.55f, 0.17f}, {-0.3f, 0.24f}, {0.0f, 0.44f},
        {0.35f, 0.58f}, {0.65f, 0.6f}, {0.95f, 0.52f}, {1.25f, 0.38f}, {1.5f, 0.28f}};
    std::vector<std::array<float, 2>> outlinePoints;
    for (const auto& p : profile) outlinePoints.push_back({p[1], p[0]});
    for (auto it = profile.rbegin(); it != profile.rend(); ++it) outlinePoints.push_back({-(*it)[1], (*it)[0]});
    return polygon(outlinePoints);
}

Sdf ballSilhouette()
{
    Sdf ball = circle(0, 0, 0.95f);
    for (auto [x, y, r] : {std::array<float, 3>{-0.28f, -0.38f, 0.13f}, {0.08f, -0.5f, 0.13f}, {-0.02f, -0.05f, 0.15f}})
        ball = subtract(ball, circle(x, y, r));
    return ball;
}

float wrap(float v, float period) { return v - period * std::floor(v / period); }

void writeScroller(DataWriter& out)
{
    Art art(kTile, kTile, 32);
    const Rgb base = hex(0x1a2350), motif = hex(0x26346e);
    fill(art, [](float, float) { return -1.0f; }, [&](float x, float y) {
        float n = noise::fbm2(x / 4, y / 4, 7, 3, 4, 4);
        return base * (0.9f + 0.2f * n);
    });
    Sdf pin = pinSilhouette(), ball = ballSilhouette();
    // Balls and pins alternate on a staggered lattice, the pins leaning either way.
    Sdf motifs = [pin, ball](float x, float y) {
        int row = static_cast<int>(std::floor(wrap(y, kTile) / kMotifCell));
        float sx = wrap(x + (row % 2) * kMotifCell / 2, kTile);
        int column = static_cast<int>(std::floor(sx / kMotifCell));
        float lx = wrap(sx, kMotifCell) - kMotifCell / 2, ly = wrap(y, kMotifCell) - kMotifCell / 2;
        if ((column + row) % 2 == 0) return ball(lx, ly);
        float a = radians(column % 2 == 0 ? 18.0f : -18.0f);
        return pin(std::cos(a) * lx + std::sin(a) * ly, -std::sin(a) * lx + std::cos(a) * ly);
    };
    fill(art, motifs, motif);
    fill(art, outline(motifs, 0.03f), hex(0x34468a), 0.6f);
    save(out, art, "TitleScroller.bmp", "", 512, 512);
    MeshBuilder mesh;
    quad(mesh, "Scroller", "TitleScroller.bmp", "", -kTile / 2, kTile / 2, kTile / 2, -kTile / 2);
    out.model("TitleScreenScroller.ms3d", mesh);
}

// The overlay is drawn 10.65 towards the camera at 25, so its units look 1.742 times
// larger than the menu's: the whole view is about 15.9 x 11.9 of them at 4:3.
constexpr float kOverlayScale = 25.0f / (25.0f - 10.65f);
// The logo's place in the menu's units: along the top, above the arc's highest button.
constexpr float kLogoLeft = -3.0f, kLogoRight = 13.6f, kLogoTop = 10.3f, kLogoBottom = 6.95f;

void writeVignette(DataWriter& out, MeshBuilder& mesh)
{
    const float halfW = 11, halfH = 6.3f;
    Art art(2 * halfW, 2 * halfH, 4);
    // Darker towards the edges of the 4:3 view.
    Sdf darkness = [&](float x, float y) {
        float r = std::hypot((x - halfW) / 7.9f, (y - halfH) / 5.95f);
        return 0.5f - 0.55f * smoothstep(0.5f, 1.3f, r);
    };
    fill(art, darkness, grey(0), 1, 1);
    save(out, art, "TitleVignette.bmp", "TitleVignette_Mask.bmp", 64, 32);
    quad(mesh, "Vignette", "TitleVignette.bmp", "TitleVignette_Mask.bmp", -halfW, halfH, halfW, -halfH);
}

void writeLogo(DataWriter& out, MeshBuilder& mesh, const Fonts& fonts)
{
    const float x0 = kLogoLeft / kOverlayScale, x1 = kLogoRight / kOverlayScale;
    const float yTop = kLogoTop / kOverlayScale, yBottom = kLogoBottom / kOverlayScale;
    const float w = x1 - x0, h = yTop - yBottom;
    Art art(w, h, 2048 / w);
    const std::string name = "KEGRUSH";
    const float em = fittedEm(fonts.logo, name, w - 1.3f, 1.18f);
    const float textLeft = 1.05f, capTop = 0.16f, baseline = capTop + kCapHeight * em;
    Sdf word = text(art, fonts.logo, name, textLeft, baseline, em);
    // Speed lines streaming off the K: the rush.
    Sdf streaks = [&](float x, float y) {
        float d = 1e9f;
        for (auto [yy, len] : {std::array<float, 2>{0.34f, 0.5f}, {0.58f, 0.78f}, {0.82f, 0.62f}}) {
            float from = textLeft - 0.02f - len, to = textLeft - 0.1f + (yy - 0.3f) * 0.25f;
            float t = clamp01((x - from) / (to - from));
            float half = 0.02f + 0.06f * t;
            d = std::fmin(d, segment(from, yy, to, yy, 0)(x, y) - half);
        }
        return d;
    };
    Sdf mark = unite(word, streaks);
    fill(art, shift(grow(mark, 0.1f), 0.05f, 0.09f), grey(0), 0.6f, 0.16f);
    fill(art, grow(mark, 0.13f), hex(0xffe6a8));
    fill(art, grow(mark, 0.085f), hex(0x170c2c));
    fill(art, mark, [&](float, float y) {
        float t = clamp01((y - capTop) / (baseline - capTop));
        return t < 0.5f ? mix(hex(0xfff27a), hex(0xffb422), t * 2) : mix(hex(0xffb422), hex(0xff5418), t * 2 - 1);
    });
    fill(art, intersect(grow(word, -0.03f), [&](float, float y) { return y - (capTop + 0.36f * (baseline - capTop)); }),
        grey(1), 0.3f);
    // The tag line under the name, right-aligned with it.
    const std::string tag = "TEN-PIN BOWLING";
    float tagEm = fittedEm(fonts.condensed, tag, 4, 0.16f);
    float tagRight = textLeft + textWidth(fonts.logo, name, em) - 0.25f;
    Sdf tagShape = text(art, fonts.condensed, tag, tagRight - textWidth(fonts.condensed, tag, tagEm),
        baseline + 0.12f + kCapHeight * tagEm + 0.1f, tagEm);
    fill(art, grow(tagShape, 0.04f), hex(0x170c2c));
    fill(art, tagShape, hex(0xbfe2ff));
    save(out, art, "TitleLogo.bmp", "TitleLogo_Mask.bmp", 1024, 256);
    quad(mesh, "Logo", "TitleLogo.bmp", "TitleLogo_Mask.bmp", x0, yTop, x1, yBottom);
}

} // namespace

void writeTitleArt(DataWriter& out, const Fonts& fonts)
{
    writeScroller(out);
    MeshBuilder overlay;
    writeVignette(out, overlay);
    writeLogo(out, overlay, fonts);
    out.model("TitleScreenOverlay.ms3d", overlay);
}

} // namespace ui
