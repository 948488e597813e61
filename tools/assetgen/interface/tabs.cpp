// The title pages' tabs and boards. A tab is a wide badge in the menu buttons' look
// (shadow, rim, glossy face, white lettering with a dark edge), its quad exactly the
// area the menus test for the click and the hover, so the picture and the hit agree.
// A board is the ink-and-gold panel the statistics' figures and the leave picker's
// diagram stand on, painted at its own size so its corners stay round.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr float kPixelsPerUnit = 160;

Rgb lighter(Rgb c, float by) { return mix(c, {1, 1, 1}, by); }

struct TabShape {
    float width, height;
    float cx() const { return width / 2; }
    float cy() const { return height / 2; }
    // The face's half sizes and corner, in from the quad's edge by the rim and shadow.
    Sdf face() const { return box(cx(), cy(), cx() - 0.16f, cy() - 0.16f, 0.3f); }
};

// The tab without its word: the same cover for every word on it.
Art tabBadge(const TabShape& tab, Rgb base)
{
    Art art(tab.width, tab.height, kPixelsPerUnit);
    fill(art, box(tab.cx() + 0.04f, tab.cy() + 0.06f, tab.cx() - 0.06f, tab.cy() - 0.07f, 0.38f), grey(0), 0.6f, 0.1f);
    fill(art, box(tab.cx(), tab.cy(), tab.cx() - 0.07f, tab.cy() - 0.07f, 0.38f),
        vertical(base * 0.55f, base * 0.3f, 0.05f, tab.height - 0.05f));
    fill(art, tab.face(), vertical(lighter(base, 0.25f), base * 0.78f, 0.16f, tab.height - 0.16f));
    // A gloss over the face's upper half, and a fine light edge round it.
    const float glossY = tab.cy() - 0.15f, glossWidth = tab.cx() - 0.3f, glossHeight = tab.cy() - 0.25f;
    Sdf gloss = [=](float x, float y) {
        float ex = (x - tab.cx()) / glossWidth, ey = (y - glossY) / glossHeight;
        return (std::hypot(ex, ey) - 1) * glossHeight;
    };
    fill(art, intersect(grow(tab.face(), -0.06f), gloss), [](float, float) { return Rgb{1, 1, 1}; }, 0.22f);
    fill(art, outline(grow(tab.face(), -0.02f), 0.015f), grey(1), 0.3f);
    return art;
}

Art tab(const Fonts& fonts, const TabShape& shape, const std::string& word, Rgb base)
{
    Art art = tabBadge(shape, base);
    const float em = fittedEm(fonts.bold, word, shape.width - 0.6f, 0.5f);
    letter(art, centredText(art, fonts.bold, word, shape.cx(), shape.cy(), em), base);
    return art;
}

// Ink with a soft shadow, a gold rim and a faint light inside it, in the panels'
// colours; the ink lets a little of the title's background through, as theirs does.
Art board(float width, float height)
{
    Art art(width, height, 40);
    const float cx = width / 2, cy = height / 2;
    auto inset = [&](float by, float radius) { return box(cx, cy, cx - by, cy - by, radius); };
    fill(art, shift(inset(0.15f, 0.5f), 0.08f, 0.12f), grey(0), 0.45f, 0.25f);
    fill(art, inset(0.2f, 0.45f), vertical(hex(0x1c2450), hex(0x0c1022), 0.3f, height - 0.3f), 0.86f);
    fill(art, outline(inset(0.21f, 0.45f), 0.06f), hex(0xf0a21e));
    fill(art, outline(inset(0.33f, 0.35f), 0.015f), hex(0xfff3a6), 0.35f);
    return art;
}

struct TabPicture {
    std::string word, picture;
    Rgb colour;
};

// One quad, its first picture its own, the others drawn through its mask instead.
void writeTab(DataWriter& out, const Fonts& fonts, const std::string& stem, const TabShape& shape,
    const std::vector<TabPicture>& pictures)
{
    const std::string mask = stem + "_Mask.bmp";
    MeshBuilder mesh;
    quad(mesh, "Tab", pictures.front().picture, mask, 0, 0, shape.width, -shape.height);
    out.model(stem + ".ms3d", mesh);
    for (const TabPicture& p : pictures)
        save(out, tab(fonts, shape, p.word, p.colour), p.picture, &p == &pictures.front() ? mask : "", 256, 128);
}

void writeBoard(DataWriter& out, const std::string& stem, float width, float height, int textureWidth,
    int textureHeight)
{
    MeshBuilder mesh;
    quad(mesh, "Board", stem + ".bmp", stem + "_Mask.bmp", 0, 0, width, -height);
    out.model(stem + ".ms3d", mesh);
    save(out, board(width, height), stem + ".bmp", stem + "_Mask.bmp", textureWidth, textureHeight);
}

} // namespace

void writeTabs(DataWriter& out, const Fonts& fonts)
{
    // The sizes are the menus' areas (game/frame_view.h: kStatsTab*, kPracticeTab*,
    // kLeaveGroupTab*).
    // The statistics tab names the side it turns to; the practice tab, and the leave
    // picker's group tabs on the statistics tab's quad, light up gold while theirs shows.
    const Rgb stats = hex(0xe0921a), practice = hex(0x2f84dc), group = hex(0x16a39c), lit = hex(0xe6a817);
    writeTab(out, fonts, "Tab_Stats", {3.5f, 1.3f},
        {{"STATS", "Tab_Stats.bmp", stats}, {"SCORES", "Tab_Scores.bmp", stats}, {"SPARES", "Tab_Spares.bmp", group},
            {"SPARES", "Tab_SparesOn.bmp", lit}, {"SPLITS", "Tab_Splits.bmp", group},
            {"SPLITS", "Tab_SplitsOn.bmp", lit}});
    writeTab(out, fonts, "Tab_Practice", {4.1f, 1.3f},
        {{"PRACTICE", "Tab_Practice.bmp", practice}, {"PRACTICE", "Tab_PracticeOn.bmp", lit}});
    // The boards' sizes are the statistics page's panel and the leave picker's.
    writeBoard(out, "Board_Stats", 14, 11.7f, 512, 512);
    writeBoard(out, "Board_Leave", 7.2f, 8.0f, 256, 256);
}

} // namespace ui
