// The menu buttons: one model, eighteen pictures through one mask. Every button is the
// same rounded badge (its shadow, rim and face give the mask), each in its own colour
// with its label; the house-size and music buttons show their value.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr int kTextureSize = 256;
constexpr float kPixelsPerUnit = 2 * kTextureSize / kButtonSide;
constexpr float kCentre = kButtonSide / 2;

Sdf faceShape() { return box(kCentre, kCentre, 1.38f, 1.38f, 0.5f); }

Rgb lighter(Rgb c, float by) { return mix(c, {1, 1, 1}, by); }

// The badge without its label: the same cover for every button.
Art badge(Rgb base)
{
    Art art(kButtonSide, kButtonSide, kPixelsPerUnit);
    fill(art, box(kCentre + 0.05f, kCentre + 0.09f, 1.46f, 1.46f, 0.6f), grey(0), 0.6f, 0.16f);
    fill(art, box(kCentre, kCentre, 1.52f, 1.52f, 0.62f), vertical(base * 0.55f, base * 0.3f, 0.1f, 3.15f));
    fill(art, faceShape(), vertical(lighter(base, 0.25f), base * 0.78f, 0.25f, 3.0f));
    // A gloss over the upper half, and a fine light edge round the face.
    Sdf gloss = [](float x, float y) {
        float ex = (x - kCentre) / 1.25f, ey = (y - 0.95f) / 0.72f;
        return (std::hypot(ex, ey) - 1) * 0.72f;
    };
    fill(art, intersect(grow(faceShape(), -0.1f), gloss),
        [](float, float) { return Rgb{1, 1, 1}; }, 0.22f);
    fill(art, outline(grow(faceShape(), -0.03f), 0.02f), grey(1), 0.3f);
    return art;
}

void label(Art& art, const Fonts& fonts, const std::string& word, Rgb base, float cy = kCentre, float maxCap = 0.72f)
{
    const float width = 2.62f;
    const Font& font = textWidth(fonts.bold, word, 1) * maxCap / kCapHeight > width ? fonts.condensed : fonts.bold;
    float em = fittedEm(font, word, width, maxCap);
    letter(art, centredText(art, font, word, kCentre, cy, em), base);
}

void twoLines(Art& art, const Fonts& fonts, const std::string& top, const std::string& bottom, Rgb base)
{
    float em = std::fmin(fittedEm(fonts.condensed, top, 2.35f, 0.56f), fittedEm(fonts.condensed, bottom, 2.35f, 0.56f));
    letter(art, centredText(art, fonts.condensed, top, kCentre, kCentre - 0.4f, em), base);
    letter(art, centredText(art, fonts.condensed, bottom, kCentre, kCentre + 0.4f, em), base);
}

// A fat arrow pointing left (direction -1) or right (+1).
Sdf arrow(float direction)
{
    auto x = [&](float offset) { return kCentre + direction * offset; };
    Sdf head = polygon({{x(1.05f), kCentre}, {x(0.05f), kCentre - 0.82f}, {x(0.05f), kCentre + 0.82f}});
    Sdf shaft = box(x(-0.45f), kCentre, 0.62f, 0.3f, 0.06f);
    return unite(head, shaft);
}

// The value's big digit under a small caption of one or two lines; `bars` is drawn
// underneath. Two lines take the condensed face and leave the digit a little less room.
template <typename Bars>
Art valueButton(const Fonts& fonts, Rgb base, const std::vector<std::string>& caption, int value, Bars bars)
{
    Art art = badge(base);
    float digitY = 1.62f, digitCap = 0.98f;
    if (caption.size() == 1) {
        const float em = fittedEm(fonts.bold, caption[0], 2.2f, 0.4f);
        letter(art, centredText(art, fonts.bold, caption[0], kCentre, 0.72f, em), base);
    } else {
        float em = 1e9f;
        for (const std::string& line : caption) em = std::fmin(em, fittedEm(fonts.condensed, line, 2.3f, 0.3f));
        for (size_t i = 0; i < caption.size(); ++i)
            letter(art, centredText(art, fonts.condensed, caption[i], kCentre, 0.55f + 0.38f * i, em), base);
        digitY = 1.7f, digitCap = 0.82f;
    }
    letter(art, centredText(art, fonts.bold, std::to_string(value), kCentre, digitY, digitCap / kCapHeight), base);
    bars(art);
    return art;
}

// The house's lanes: the player's own (lit) with `side` neighbours either side; the
// caption says what the number counts.
Art houseSizeButton(const Fonts& fonts, int side)
{
    Rgb base = hex(0xc0702a);
    return valueButton(fonts, base, {"NEIGHBOUR", "LANES"}, side, [&](Art& art) {
        int count = 2 * side + 1;
        const float pitch = 0.25f;
        for (int i = 0; i < count; ++i) {
            float x = kCentre + (i - side) * pitch;
            Sdf bar = box(x, 2.52f, 0.075f, 0.2f, 0.03f);
            fill(art, grow(bar, 0.04f), base * 0.25f);
            fill(art, bar, i == side ? hex(0xffe04a) : grey(0.96f));
        }
    });
}

// Five rising bars, the first `step` lit.
Art musicVolumeButton(const Fonts& fonts, int step)
{
    Rgb base = hex(0xa84cc4);
    return valueButton(fonts, base, {"MUSIC"}, step, [&](Art& art) {
        for (int i = 0; i < 5; ++i) {
            float h = 0.1f + 0.06f * i;
            Sdf bar = box(kCentre + (i - 2) * 0.3f, 2.74f - h, 0.1f, h, 0.03f);
            fill(art, grow(bar, 0.04f), base * 0.25f);
            fill(art, bar, i < step ? hex(0xffe04a) : base * 0.55f);
        }
    });
}

} // namespace

void letter(Art& art, const Sdf& shape, Rgb base)
{
    fill(art, shift(grow(shape, 0.05f), 0.03f, 0.06f), base * 0.15f, 0.55f, 0.08f);
    fill(art, grow(shape, 0.055f), base * 0.25f);
    fill(art, shape, vertical({1, 1, 1}, {0.93f, 0.95f, 1.0f}, 0.6f, 2.6f));
}

void writeButtons(DataWriter& out, const Fonts& fonts)
{
    {
        MeshBuilder mesh;
        quad(mesh, "Button", "Button_Play.bmp", "Button_Play_Mask.bmp", 0, 0, kButtonSide, -kButtonSide);
        out.model("Button_Play.ms3d", mesh);
    }
    auto word = [&](const std::string& file, const std::string& text, uint32_t colour, bool withMask = false) {
        Art art = badge(hex(colour));
        label(art, fonts, text, hex(colour));
        save(out, art, file, withMask ? "Button_Play_Mask.bmp" : "", kTextureSize, kTextureSize);
    };
    word("Button_Play.bmp", "PLAY", 0x2faf45, true);
    word("Button_Options.bmp", "OPTIONS", 0x2f84dc);
    word("Button_Quit.bmp", "QUIT", 0xd43838);
    word("Button_Back.bmp", "BACK", 0x7c58c8);
    {
        Rgb base = hex(0xe0921a);
        Art art = badge(base);
        twoLines(art, fonts, "HIGH", "SCORES", base);
        save(out, art, "Button_HighScores.bmp", "", kTextureSize, kTextureSize);
    }
    for (int direction : {-1, 1}) {
        Rgb base = hex(0x16a39c);
        Art art = badge(base);
        letter(art, arrow(static_cast<float>(direction)), base);
        save(out, art, direction < 0 ? "Button_LeftArrow.bmp" : "Button_RightArrow.bmp", "", kTextureSize,
            kTextureSize);
    }
    for (int side = 0; side <= 4; ++side)
        save(out, houseSizeButton(fonts, side), "Button_HouseSize" + std::to_string(side) + ".bmp", "", kTextureSize,
            kTextureSize);
    for (int step = 0; step <= 5; ++step)
        save(out, musicVolumeButton(fonts, step), "Button_MusicVolume" + std::to_string(step) + ".bmp", "",
            kTextureSize, kTextureSize);
}

} // namespace ui
