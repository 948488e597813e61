// Names and labels from the glyph models, one cell per character.
#include "render/text.h"

#include "game/assets.h"

#include <GL/gl.h>

void drawText(Assets& assets, std::string_view text, float x, float y, float height)
{
    glPushMatrix();
    glTranslatef(x, y, 0);
    glScalef(height, height, 1);
    for (const char c : text) {
        const size_t glyph = kGlyphCharacters.find(c);
        if (glyph != std::string_view::npos) assets.glyphModels[glyph].draw();
        glTranslatef(kGlyphAdvance, 0, 0);
    }
    glPopMatrix();
}

float textWidth(std::string_view text, float height)
{
    return static_cast<float>(text.size()) * kGlyphAdvance * height;
}
