#pragma once
#include <string_view>

struct Assets;

// A line of the glyph models, in the HUD's units: every character takes a cell
// kGlyphAdvance * height wide, and the line hangs below and right of (x, y) like the
// score sheet's digits. Characters without a glyph (a space, anything else) leave their
// cell empty.
inline constexpr float kGlyphAdvance = 0.7f;

void drawText(Assets& assets, std::string_view text, float x, float y, float height);
// How wide drawText draws `text`, to centre or right-align it.
float textWidth(std::string_view text, float height);
