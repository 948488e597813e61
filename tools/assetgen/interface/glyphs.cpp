// The letters for names and labels: one picture per character through one quad, in the
// score sheet's condensed face with the captions' white lettering, so a name reads on
// the lane and on a panel alike. The quad is kCellWidth wide and one unit tall,
// hanging below and right of its origin like the digits; the renderer sets them side by
// side a cell apart and scales the line to the height it wants.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr float kCellWidth = 0.7f;
// Painted in the captions' units, so their edge and shadow keep about their weight: the
// cell is 1.2 of those units tall and the capitals 0.84 (a caption's are 0.72), centred
// in it, which sets a line close enough to read as words in a monospaced cell.
constexpr float kArtHeight = 1.2f, kArtWidth = kCellWidth * kArtHeight;
constexpr float kCap = 0.84f;
// Room either side of the ink for the edge and the shadow.
constexpr float kSideRoom = 0.08f;
constexpr int kTextureWidth = 32, kTextureHeight = 64;
constexpr float kPixelsPerUnit = 2.0f * kTextureHeight / kArtHeight;

const Rgb kEdge = hex(0x1b2450);

struct Glyph {
    std::string character, stem;
};

std::vector<Glyph> glyphs()
{
    std::vector<Glyph> out;
    for (char c = 'A'; c <= 'Z'; ++c) out.push_back({std::string(1, c), std::string(1, c)});
    for (char c = '0'; c <= '9'; ++c) out.push_back({std::string(1, c), std::string(1, c)});
    out.push_back({"-", "Dash"});
    out.push_back({"%", "Percent"});
    out.push_back({".", "Dot"});
    return out;
}

// A character wider than the cell is painted on a wider picture, which the texture's
// fixed size squeezes back into the cell: every capital keeps the same height.
Art glyphArt(const Fonts& fonts, const std::string& character, float em)
{
    const float width = std::max(kArtWidth, textWidth(fonts.condensed, character, em) + 2 * kSideRoom);
    Art art(width, kArtHeight, kPixelsPerUnit);
    letter(art, centredText(art, fonts.condensed, character, width / 2, kArtHeight / 2, em), kEdge);
    return art;
}

} // namespace

void writeGlyphs(DataWriter& out, const Fonts& fonts)
{
    const float em = kCap / kCapHeight;
    for (const Glyph& glyph : glyphs()) {
        const std::string name = "Glyph_" + glyph.stem;
        save(out, glyphArt(fonts, glyph.character, em), name + ".bmp", name + "_Mask.bmp", kTextureWidth,
            kTextureHeight);
    }
    MeshBuilder mesh;
    quad(mesh, "Glyph", "Glyph_A.bmp", "Glyph_A_Mask.bmp", 0, 0, kCellWidth, -1);
    out.model("Glyph.ms3d", mesh);
}

} // namespace ui
