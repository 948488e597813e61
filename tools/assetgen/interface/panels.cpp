// The menu cursor and the word panels: "Select your ball", the high-score title, and
// the game-over panel with its click-to-continue line. The panels share one 8 x 1
// quad hanging below and right of its origin; the HUD draws it six and three times
// larger, the title screen at its own size.
#include <cmath>
#include <string>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr float kPanelWidth = 8, kPanelHeight = 1;
constexpr int kPanelTextureWidth = 512, kPanelTextureHeight = 64;
constexpr float kPanelPixelsPerUnit = 2.0f * kPanelTextureWidth / kPanelWidth;

struct Lettering {
    Shade fill;
    Rgb edge;
    float edgeWidth;
};

Art panel(const Fonts& fonts, const std::string& words, float cy, float maxCap, const Lettering& style)
{
    Art art(kPanelWidth, kPanelHeight, kPanelPixelsPerUnit);
    float em = fittedEm(fonts.bold, words, kPanelWidth - 0.3f, maxCap);
    Sdf shape = centredText(art, fonts.bold, words, kPanelWidth / 2, cy, em);
    fill(art, shift(grow(shape, style.edgeWidth), 0.03f, 0.06f), grey(0), 0.55f, 0.1f);
    fill(art, grow(shape, style.edgeWidth), style.edge);
    fill(art, shape, style.fill);
    return art;
}

// A dark plate behind lettering that must read over whatever the lane shows behind
// it (the masking unit's lights, the pins, the bowler): it lets a twelfth of the
// background through, with a soft shadow and a bright rim to lift it off the scene.
struct Plate {
    float cy, halfHeight;
    Rgb rim;
};

Art panelOnPlate(const Fonts& fonts, const std::string& words, float cy, float maxCap, const Lettering& style,
    const Plate& plate)
{
    Art art(kPanelWidth, kPanelHeight, kPanelPixelsPerUnit);
    const float cx = kPanelWidth / 2, margin = 0.3f, radius = std::fmin(0.18f, plate.halfHeight * 0.5f);
    float em = fittedEm(fonts.bold, words, kPanelWidth - 2 * margin - 0.1f, maxCap);
    float halfWidth = std::fmin(kPanelWidth / 2 - 0.04f, textWidth(fonts.bold, words, em) / 2 + margin);
    Sdf back = box(cx, plate.cy, halfWidth, plate.halfHeight, radius);
    fill(art, shift(back, 0.02f, 0.04f), grey(0), 0.5f, 0.06f);
    fill(art, back, vertical(hex(0x0e1430), hex(0x04061a), plate.cy - plate.halfHeight, plate.cy + plate.halfHeight), 0.92f);
    fill(art, outline(grow(back, -0.035f), 0.014f), plate.rim, 0.9f);
    Sdf shape = centredText(art, fonts.bold, words, cx, cy, em);
    fill(art, shift(grow(shape, style.edgeWidth), 0.03f, 0.06f), grey(0), 0.55f, 0.1f);
    fill(art, grow(shape, style.edgeWidth), style.edge);
    fill(art, shape, style.fill);
    return art;
}

void writeCursor(DataWriter& out)
{
    Art art(1, 1, 128);
    // The hot spot is the origin, the arrow's tip.
    Sdf pointer = polygon({{0.05f, 0.05f}, {0.05f, 0.8f}, {0.23f, 0.63f}, {0.36f, 0.92f}, {0.48f, 0.87f},
        {0.35f, 0.59f}, {0.6f, 0.59f}});
    fill(art, shift(grow(pointer, 0.04f), 0.04f, 0.06f), grey(0), 0.45f, 0.08f);
    fill(art, grow(pointer, 0.045f), hex(0x0c0e16));
    fill(art, pointer, vertical(grey(1), hex(0xdfe6f2), 0, 0.9f));
    save(out, art, "MouseCursor.bmp", "MouseCursor_Mask.bmp", 64, 64);
    MeshBuilder mesh;
    quad(mesh, "Cursor", "MouseCursor.bmp", "MouseCursor_Mask.bmp", 0, 0, 1, -1);
    out.model("MouseCursor.ms3d", mesh);
}

} // namespace

void writePanels(DataWriter& out, const Fonts& fonts)
{
    writeCursor(out);
    MeshBuilder mesh;
    quad(mesh, "Panel", "SelectBall.bmp", "SelectBall_Mask.bmp", 0, 0, kPanelWidth, -kPanelHeight);
    out.model("SelectBall.ms3d", mesh);

    auto saved = [&](const Art& art, const std::string& name) {
        save(out, art, name + ".bmp", name + "_Mask.bmp", kPanelTextureWidth, kPanelTextureHeight);
    };
    const Rgb ink = hex(0x10142a);
    saved(panel(fonts, "SELECT YOUR BALL", 0.5f, 0.56f,
              {vertical(grey(1), hex(0xd6e4ff), 0.2f, 0.8f), ink, 0.06f}),
        "SelectBall");
    saved(panel(fonts, "HIGH SCORES", 0.5f, 0.6f, {vertical(hex(0xfff3a6), hex(0xf0a21e), 0.2f, 0.8f), hex(0x2a1404), 0.06f}),
        "HighScores");
    // The upper part of its quad, so the line under it has room; the HUD draws the two
    // quads touching, so their plates stop short of the seam and read as a sign with
    // its caption.
    saved(panelOnPlate(fonts, "GAME OVER", 0.36f, 0.5f, {vertical(hex(0xffe46a), hex(0xff5a1a), 0.12f, 0.62f), hex(0x240800), 0.05f},
              {0.39f, 0.36f, hex(0xf0b030)}),
        "GameOver");
    saved(panelOnPlate(fonts, "CLICK TO CONTINUE", 0.56f, 0.5f, {vertical(grey(1), hex(0xfff0b0), 0.2f, 0.8f), ink, 0.06f},
              {0.55f, 0.41f, hex(0x8a9ad0)}),
        "ClickDone");
}

} // namespace ui
