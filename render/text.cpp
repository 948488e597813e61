// Names and labels from the glyph models, each letter as wide as its ink.
#include "render/text.h"

#include "game/assets.h"

#include <GL/gl.h>

static_assert(kGlyphInk.size() == kGlyphCharacters.size());

namespace {
constexpr float kPixel = kGlyphAdvance / kGlyphPictureWidth; // in glyph units (height 1)
constexpr float kSpaceAdvance = 0.5f * kGlyphAdvance;
// The texture's filtering smears a picture's outermost ink into the next pixel: a pixel
// more for each letter, half on either side.
constexpr float kFilterRoom = 1;

// The letter's place in the line: its advance, and how far left of the pen its picture
// starts so that its ink begins just after the pen.
struct Setting {
    float advance, pictureOffset;
};

Setting settingOf(char c)
{
    const size_t glyph = kGlyphCharacters.find(c);
    if (glyph == std::string_view::npos) return {kSpaceAdvance, 0};
    const GlyphInk ink = kGlyphInk[glyph];
    return {(static_cast<float>(ink.right - ink.left) + kFilterRoom) * kPixel,
            (static_cast<float>(ink.left) - 0.5f * kFilterRoom) * kPixel};
}
} // namespace

void drawText(Assets& assets, std::string_view text, float x, float y, float height)
{
    glPushMatrix();
    glTranslatef(x, y, 0);
    glScalef(height, height, 1);
    for (const char c : text) {
        const Setting setting = settingOf(c);
        const size_t glyph = kGlyphCharacters.find(c);
        if (glyph != std::string_view::npos) {
            glPushMatrix();
            glTranslatef(-setting.pictureOffset, 0, 0);
            assets.glyphModels[glyph].draw();
            glPopMatrix();
        }
        glTranslatef(setting.advance, 0, 0);
    }
    glPopMatrix();
}

float textWidth(std::string_view text, float height)
{
    float width = 0;
    for (const char c : text) width += settingOf(c).advance;
    return width * height;
}
