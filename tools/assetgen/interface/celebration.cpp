// The celebration panels that spring in over the lane: one word on a plate of the
// panels' ink with a gold rim, each moment in its own colours, and the final total's
// plate with room below its caption for the digits, which the HUD sets in the glyph
// letters. The ribbon under it says NEW HIGH SCORE. All share one quad centred on its
// origin, so the HUD's overshooting scale grows it from the middle.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr float kPlateWidth = 16, kPlateHeight = 4;
constexpr int kTextureWidth = 512, kTextureHeight = 128;
constexpr float kPixelsPerUnit = 2.0f * kTextureWidth / kPlateWidth;

const Rgb kInk = hex(0x10142a);
const Rgb kGold = hex(0xf0a21e);

struct Moment {
    std::string file;  // Celebration_<file>.bmp
    std::string words;
    Rgb top, bottom, edge;
    int marks; // strike crosses either side of the word
};

// The plate: a soft shadow, the gold rim, the ink and a lighter band along its top.
void plate(Art& art, float inset)
{
    const float cx = kPlateWidth / 2, cy = kPlateHeight / 2;
    const float hw = cx - inset, hh = cy - inset;
    fill(art, shift(box(cx, cy, hw, hh, 0.9f), 0.08f, 0.14f), grey(0), 0.5f, 0.25f);
    fill(art, box(cx, cy, hw, hh, 0.9f), vertical(hex(0xffe7a0), kGold, 0.2f, kPlateHeight - 0.2f));
    fill(art, box(cx, cy, hw - 0.14f, hh - 0.14f, 0.78f), vertical(hex(0x28305c), kInk, 0.2f, kPlateHeight), 0.92f);
    fill(art, box(cx, inset + 0.55f, hw - 0.5f, 0.16f, 0.16f), grey(1), 0.08f);
}

// The score sheet's strike mark, small, in the word's colours.
void cross(Art& art, float cx, float cy, float size, const Moment& m)
{
    const Sdf x = unite(segment(cx - size, cy - size, cx + size, cy + size, size * 0.28f),
        segment(cx - size, cy + size, cx + size, cy - size, size * 0.28f));
    fill(art, grow(x, 0.06f), m.edge);
    fill(art, x, vertical(m.top, m.bottom, cy - size, cy + size));
}

void words(Art& art, const Fonts& fonts, const std::string& text, float cy, float maxWidth, float maxCap,
    Rgb top, Rgb bottom, Rgb edge)
{
    const float em = fittedEm(fonts.bold, text, maxWidth, maxCap);
    const Sdf shape = centredText(art, fonts.bold, text, kPlateWidth / 2, cy, em);
    const float half = maxCap / 2;
    fill(art, shift(grow(shape, 0.1f), 0.06f, 0.12f), grey(0), 0.55f, 0.14f);
    fill(art, grow(shape, 0.1f), edge);
    fill(art, shape, vertical(top, bottom, cy - half, cy + half));
}

Art momentArt(const Fonts& fonts, const Moment& m)
{
    Art art(kPlateWidth, kPlateHeight, kPixelsPerUnit);
    plate(art, 0.2f);
    // The crosses take the plate's ends; the word keeps clear of them.
    constexpr float kMarkSize = 0.42f, kMarkStep = 1.15f, kFirstMark = 1.35f;
    const float marksEnd = m.marks > 0 ? kFirstMark + kMarkStep * static_cast<float>(m.marks - 1) + kMarkSize + 0.5f : 1.2f;
    words(art, fonts, m.words, kPlateHeight / 2, kPlateWidth - 2 * marksEnd, 2.1f, m.top, m.bottom, m.edge);
    for (int i = 0; i < m.marks; ++i) {
        const float fromEdge = kFirstMark + kMarkStep * static_cast<float>(i);
        cross(art, fromEdge, kPlateHeight / 2, kMarkSize, m);
        cross(art, kPlateWidth - fromEdge, kPlateHeight / 2, kMarkSize, m);
    }
    return art;
}

// The final total's plate: its caption in the upper part, the lower left empty for the
// digits the HUD draws there.
Art finalTotalArt(const Fonts& fonts)
{
    Art art(kPlateWidth, kPlateHeight, kPixelsPerUnit);
    plate(art, 0.2f);
    words(art, fonts, "FINAL SCORE", 0.95f, 9, 0.8f, grey(1), hex(0xd6e4ff), kInk);
    return art;
}

// The ribbon: gold with dark lettering, notched ends, on its own transparent quad.
Art newHighScoreArt(const Fonts& fonts)
{
    Art art(kPlateWidth, kPlateHeight, kPixelsPerUnit);
    const float top = 0.9f, bottom = 3.1f, mid = kPlateHeight / 2;
    const Sdf ribbon = polygon({{0.3f, top}, {15.7f, top}, {14.9f, mid}, {15.7f, bottom}, {0.3f, bottom}, {1.1f, mid}});
    fill(art, shift(ribbon, 0.08f, 0.14f), grey(0), 0.5f, 0.2f);
    fill(art, ribbon, vertical(hex(0xfff3a6), kGold, top, bottom));
    fill(art, outline(ribbon, 0.06f), hex(0x2a1404));
    words(art, fonts, "NEW HIGH SCORE", mid, 12.5f, 1.2f, hex(0x3a1c06), hex(0x1a0a00), hex(0xfff6c8));
    return art;
}

} // namespace

void writeCelebrations(DataWriter& out, const Fonts& fonts)
{
    MeshBuilder mesh;
    quad(mesh, "Celebration", "Celebration_Strike.bmp", "Celebration_Strike_Mask.bmp", -kPlateWidth / 2,
        kPlateHeight / 2, kPlateWidth / 2, -kPlateHeight / 2);
    out.model("Celebration.ms3d", mesh);

    auto saved = [&](const Art& art, const std::string& name) {
        const std::string stem = "Celebration_" + name;
        save(out, art, stem + ".bmp", stem + "_Mask.bmp", kTextureWidth, kTextureHeight);
    };
    const std::vector<Moment> moments = {
        {"Strike", "STRIKE", hex(0xffe46a), hex(0xff5a1a), hex(0x240800), 1},
        {"Spare", "SPARE", grey(1), hex(0x7cc8ff), hex(0x06142e), 0},
        {"Split", "SPLIT", hex(0xffd6ff), hex(0xc04cff), hex(0x1c0630), 0},
        {"Gutter", "GUTTER", hex(0xe4e8f0), hex(0x8a94a8), hex(0x0c0e16), 0},
        {"Turkey", "TURKEY", hex(0xfff3a6), hex(0xff3a10), hex(0x2a0600), 3},
    };
    for (const Moment& m : moments) saved(momentArt(fonts, m), m.file);
    saved(finalTotalArt(fonts), "GameOver");
    saved(newHighScoreArt(fonts), "NewHighScore");
}

} // namespace ui
