#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/common/image.h"
#include "tools/assetgen/common/mesh_builder.h"
#include "tools/assetgen/common/output.h"
#include "tools/assetgen/common/text.h"

// Painting the interface: every shape is a signed distance (negative inside), so the
// same outline can be filled, stroked, grown into an outline or blurred into a shadow,
// and text becomes a shape like any other. Pictures are painted in square pixels at a
// generous resolution, then averaged down to the texture's power-of-two size, which
// may stretch them: the quad they go on need not share the texture's proportions.
namespace ui {

// Units are the model's own; x runs right and y DOWN from the picture's top-left corner.
struct Art {
    int width = 0, height = 0;
    float ppu = 1; // pixels per unit
    std::vector<Rgb> colour; // premultiplied by the cover
    std::vector<float> alpha;

    Art(float widthUnits, float heightUnits, float pixelsPerUnit);
    float widthUnits() const { return width / ppu; }
    float heightUnits() const { return height / ppu; }
};

using Sdf = std::function<float(float x, float y)>;
using Shade = std::function<Rgb(float x, float y)>;

// Paints `shade` where `shape` is negative, the edge antialiased over a pixel; `soft`
// (units) widens the edge into a ramp that far across, for shadows and glows.
void fill(Art& art, const Sdf& shape, const Shade& shade, float opacity = 1, float soft = 0);
void fill(Art& art, const Sdf& shape, Rgb colour, float opacity = 1, float soft = 0);

Sdf circle(float cx, float cy, float radius);
// A box of half sizes (hw, hh) round (cx, cy) with corners rounded by `radius`.
Sdf box(float cx, float cy, float hw, float hh, float radius);
// A closed polygon, either winding.
Sdf polygon(std::vector<std::array<float, 2>> points);
// A stroke of half width `halfWidth` with round ends.
Sdf segment(float ax, float ay, float bx, float by, float halfWidth);
Sdf grow(Sdf shape, float by);
Sdf shift(Sdf shape, float dx, float dy);
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
// A band of half width `halfWidth` along the outline.
Sdf outline(Sdf shape, float halfWidth);

Shade vertical(Rgb top, Rgb bottom, float y0, float y1);

// Text in DejaVu as a distance field over the whole art. `em` is the font size in units.
Sdf text(const Art& art, const Font& font, const std::string& s, float x, float baseline, float em);
float textWidth(const Font& font, const std::string& s, float em);
// The capital height of DejaVu's faces, as a share of the em.
inline constexpr float kCapHeight = 0.729f;
// The largest em at which `s` is at most `maxWidth` wide and its capitals `maxCap` tall.
float fittedEm(const Font& font, const std::string& s, float maxWidth, float maxCap);
// Text centred on cx with its capitals centred on cy.
Sdf centredText(const Art& art, const Font& font, const std::string& s, float cx, float cy, float em);

// Writes the colour picture (premultiplied, so black where nothing is) and, when `mask`
// is not empty, the mask: black where the art covers, white round it.
bool save(DataWriter& out, const Art& art, const std::string& texture, const std::string& mask, int width,
    int height);

// A flat quad facing the viewer from (x0, yTop) to (x1, yBottom) in the model's own
// axes (y up), lit by itself: the picture shows exactly whatever the lamps do.
void quad(MeshBuilder& mesh, const std::string& name, const std::string& texture, const std::string& mask, float x0,
    float yTop, float x1, float yBottom);

// The fonts the interface uses, loaded once.
struct Fonts {
    Font bold{"DejaVuSans-Bold.ttf"};
    Font condensed{"DejaVuSansCondensed-Bold.ttf"};
    Font logo{"DejaVuSansCondensed-BoldOblique.ttf"};
};

} // namespace ui
