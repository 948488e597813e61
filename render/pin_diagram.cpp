#include "render/pin_diagram.h"

#include "game/frame_view.h"
#include "render/flat_colour.h"

#include <GL/gl.h>
#include <array>
#include <cmath>

namespace {
// A pin's white, a fallen pin's shadow, a split's ring. A pin knocked down by the
// delivery shown keeps a faint white outline over its shadow, so it reads apart from
// the pins swept away before it.
constexpr Colour kStanding{0.97f, 0.97f, 0.94f, 1.0f};
constexpr Colour kDown{0.35f, 0.38f, 0.5f, 0.55f};
constexpr Colour kFellOutline{0.97f, 0.97f, 0.94f, 0.5f};
constexpr Colour kSplitRing{0.9f, 0.12f, 0.12f, 1.0f};

// Each pin's spot in spacings from the diagram's top-left: the back row (7 to 10) on
// top, the head pin at the bottom, the rows staggered by half a spacing.
struct Spot {
    float across, down;
};
constexpr std::array<Spot, 10> kSpots{{{1.5f, 3}, {1, 2}, {2, 2}, {0.5f, 1}, {1.5f, 1}, {2.5f, 1},
                                        {0, 0}, {1, 0}, {2, 0}, {3, 0}}};

void disc(float cx, float cy, float radius, const Colour& c)
{
    constexpr int kSides = 20;
    colour(c);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(cx, cy, 0);
    for (int i = 0; i <= kSides; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / kSides;
        glVertex3f(cx + radius * std::cos(a), cy + radius * std::sin(a), 0);
    }
    glEnd();
}

void ring(float cx, float cy, float radius, const Colour& c, float width)
{
    constexpr int kSides = 20;
    colour(c);
    glLineWidth(width);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / kSides;
        glVertex3f(cx + radius * std::cos(a), cy + radius * std::sin(a), 0);
    }
    glEnd();
}

void rect(float x0, float y0, float x1, float y1, const Colour& c, bool filled)
{
    colour(c);
    glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
    glVertex3f(x0, y0, 0);
    glVertex3f(x1, y0, 0);
    glVertex3f(x1, y1, 0);
    glVertex3f(x0, y1, 0);
    glEnd();
}
} // namespace

void drawPinDiagram(const LeaveView& leave, float x, float y, float spacing)
{
    FlatColourScope flat;
    const float size = pinDiagramWidth(spacing);
    rect(x, y, x + size, y - size, kPanelInk, true);
    glLineWidth(2);
    rect(x, y, x + size, y - size, kPanelGold, false);
    const float radius = 0.3f * spacing;
    for (int pin = 0; pin < 10; ++pin) {
        const float cx = x + spacing * (0.5f + kSpots[pin].across);
        const float cy = y - spacing * (0.5f + kSpots[pin].down);
        const bool standing = (leave.pins >> pin & 1) != 0;
        disc(cx, cy, radius, standing ? kStanding : kDown);
        if (!standing && (leave.fell >> pin & 1) != 0) ring(cx, cy, radius, kFellOutline, 2);
        if (standing && leave.split == 1) ring(cx, cy, radius * 1.25f, kSplitRing, 2);
    }
}
