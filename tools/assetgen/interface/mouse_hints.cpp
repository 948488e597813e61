// The mouse hints at the right of the game screen, all on the button square and drawn
// three times larger: a mouse (its left button pressed or not), the arrow that presses
// it, the arrows it sways between, and the five instructions under it. The renderer
// puts the instruction square four squares' tops below the mouse, so only its top half
// is on screen: the words stay in that half.
#include <cmath>
#include <string>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr int kTextureSize = 128;
constexpr float kPixelsPerUnit = 2 * kTextureSize / kButtonSide;
const Rgb kInk = hex(0x10131c);
const Rgb kPointer = hex(0xffd23a);

// The mouse body: its left button lies under the pressing arrow's tip.
constexpr float kMouseX = 1.625f, kMouseY = 1.65f, kMouseHalfW = 0.78f, kMouseHalfH = 1.35f;
constexpr float kButtonLineY = 1.3f;

Sdf mouseBody() { return box(kMouseX, kMouseY, kMouseHalfW, kMouseHalfH, 0.74f); }

Art mouse(bool pressed)
{
    Art art(kButtonSide, kButtonSide, kPixelsPerUnit);
    Sdf body = mouseBody();
    fill(art, shift(grow(body, 0.06f), 0.06f, 0.1f), grey(0), 0.5f, 0.14f);
    fill(art, grow(body, 0.08f), kInk);
    fill(art, body, [](float x, float y) {
        float light = 0.97f - 0.22f * clamp01((y - 0.3f) / 2.7f) - 0.08f * clamp01((x - 0.9f) / 1.5f);
        return Rgb{light, light, light * 1.02f};
    });
    Sdf leftButton = intersect(body, box(kMouseX - kMouseHalfW / 2 - 0.02f, 0.65f, kMouseHalfW / 2 + 0.02f, 0.7f, 0));
    if (pressed) {
        fill(art, grow(leftButton, -0.035f), vertical(hex(0xff8a1e), hex(0xe0461a), 0.3f, 1.3f));
        // A glow that fades out before the body's edge: the pressed mouse shares the mask of the other.
        fill(art, intersect(grow(leftButton, -0.035f), grow(body, -0.15f)), hex(0xfff0a0), 0.35f, 0.3f);
    }
    Sdf seams = unite(segment(kMouseX, 0.25f, kMouseX, kButtonLineY, 0.035f),
        intersect(body, segment(0.7f, kButtonLineY, 2.55f, kButtonLineY, 0.035f)));
    fill(art, seams, kInk);
    fill(art, box(kMouseX, 0.78f, 0.07f, 0.2f, 0.07f), kInk); // the wheel
    return art;
}

// The shape of an arrow from (x0, y0) to its tip at (x1, y1).
Sdf arrowShape(float x0, float y0, float x1, float y1, float headLength, float headHalf, float shaftHalf)
{
    float len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    float bx = x1 - ux * headLength, by = y1 - uy * headLength;
    Sdf head = polygon({{x1, y1}, {bx - uy * headHalf, by + ux * headHalf}, {bx + uy * headHalf, by - ux * headHalf}});
    Sdf shaft = segment(x0, y0, bx + ux * 0.05f, by + uy * 0.05f, shaftHalf);
    return unite(head, shaft);
}

Art arrowArt(const Sdf& shape)
{
    Art art(kButtonSide, kButtonSide, kPixelsPerUnit);
    fill(art, shift(grow(shape, 0.06f), 0.05f, 0.08f), grey(0), 0.45f, 0.12f);
    fill(art, grow(shape, 0.09f), kInk);
    fill(art, shape, vertical(hex(0xfff08a), kPointer, 0.3f, 3));
    return art;
}

// Two short lines, the first the one to act on, on a dark tab that runs off the
// bottom of the screen: the tab is a few dozen pixels high, so the words are few and large.
Art instruction(const Fonts& fonts, const std::string& first, const std::string& second)
{
    Art art(kButtonSide, kButtonSide, kPixelsPerUnit);
    Sdf tab = box(kButtonSide / 2, 2.0f, 1.58f, 1.95f, 0.3f);
    fill(art, tab, vertical(hex(0x1c2446), hex(0x0c1024), 0, 1.8f), 0.82f);
    fill(art, outline(grow(tab, -0.04f), 0.025f), hex(0xffd23a), 0.7f);
    const float width = 3.0f;
    auto line = [&](const std::string& s, float cy, float maxCap, Rgb colour) {
        float em = fittedEm(fonts.condensed, s, width, maxCap);
        Sdf shape = centredText(art, fonts.condensed, s, kButtonSide / 2, cy, em);
        fill(art, grow(shape, 0.05f), kInk);
        fill(art, shape, colour);
    };
    line(first, 0.46f, 0.56f, hex(0xffd23a));
    line(second, 1.2f, 0.46f, grey(1));
    return art;
}

} // namespace

void writeMouseHints(DataWriter& out, const Fonts& fonts)
{
    auto save128 = [&](const Art& art, const std::string& name, const std::string& mask) {
        save(out, art, name + ".bmp", mask, kTextureSize, kTextureSize);
    };
    // The two mice share one mask: the pressed button changes colour, not shape.
    save128(mouse(false), "MouseGraphic", "MouseGraphic_Mask.bmp");
    save128(mouse(true), "MouseGraphic_ButtonDown", "");
    // Lowered by two squares' thirds the tip rests on the left button; raised, it clears the mouse.
    save128(arrowArt(arrowShape(1.25f, 1.15f, 1.25f, 2.92f, 0.72f, 0.46f, 0.17f)), "MouseGraphic_Arrow",
        "MouseGraphic_Arrow_Mask.bmp");
    // Beside the mouse at its middle, one square either side: the mouse sways a third of
    // a square each way and the arrows a sixth, so they keep clear of each other at
    // every phase, and the right one stays on a 4:3 screen.
    save128(arrowArt(arrowShape(2.3f, kMouseY, 1.0f, kMouseY, 0.7f, 0.5f, 0.19f)), "MouseGraphic_LeftArrow",
        "MouseGraphic_LeftArrow_Mask.bmp");
    save128(arrowArt(arrowShape(0.95f, kMouseY, 2.25f, kMouseY, 0.7f, 0.5f, 0.19f)), "MouseGraphic_RightArrow",
        "MouseGraphic_RightArrow_Mask.bmp");
    const char* lines[5][2] = {{"CLICK", "GET BALL"}, {"LINE UP", "THEN CLICK"}, {"CLICK",
        "STOP AIM"}, {"CLICK", "SET POWER"}, {"CLICK", "SET SPIN"}};
    for (int i = 0; i < 5; ++i) {
        std::string name = "MouseGraphic_Inst" + std::to_string(i + 1);
        save128(instruction(fonts, lines[i][0], lines[i][1]), name, name + "_Mask.bmp");
    }
}

} // namespace ui
