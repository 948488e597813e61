#pragma once
#include <GL/gl.h>

// Flat colour drawn over the title's and the HUD's models: panels, charts and pin
// diagrams in the colours of the art tool's panels.
struct Colour {
    float r, g, b, a;
};
// The panels' ink and gold (tools/assetgen/interface/panels.cpp).
inline constexpr Colour kPanelInk{0.063f, 0.078f, 0.165f, 0.82f};
inline constexpr Colour kPanelGold{0.941f, 0.635f, 0.118f, 1.0f};

inline void colour(const Colour& c) { glColor4f(c.r, c.g, c.b, c.a); }

// A rectangle from corner (x0, y0) to (x1, y1) in one flat colour.
inline void fillRect(float x0, float y0, float x1, float y1, const Colour& c)
{
    colour(c);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, 0);
    glVertex3f(x1, y0, 0);
    glVertex3f(x1, y1, 0);
    glVertex3f(x0, y1, 0);
    glEnd();
}

// No light, no texture, no depth, blended, for as long as it lives.
struct FlatColourScope {
    FlatColourScope()
    {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~FlatColourScope() { glPopAttrib(); }
    FlatColourScope(const FlatColourScope&) = delete;
    FlatColourScope& operator=(const FlatColourScope&) = delete;
};
