#pragma once
#include <array>
#include <string_view>

struct Assets;

// A line of the glyph models, in the HUD's units, hanging below and right of (x, y) like
// the score sheet's digits. Each glyph's picture is a cell kGlyphAdvance * height wide
// with the letter in its middle; the line sets the letters by their own widths instead,
// each the width of its ink (the shadow keeps them apart), so an I takes less room than
// a W. A space, or a character without a glyph, takes half a cell and draws nothing.
inline constexpr float kGlyphAdvance = 0.7f;

void drawText(Assets& assets, std::string_view text, float x, float y, float height);
// How wide drawText draws `text`, to centre or right-align it.
float textWidth(std::string_view text, float height);

// Where each glyph has ink across its picture, in the order of kGlyphCharacters (game/
// assets.h): pixel columns of its 32-pixel-wide picture, the right edge excluded, for
// every pixel the letter, its dark edge or its shadow touches. Measured from the art
// tool's pictures (tools/assetgen/interface/glyphs.cpp), which InterfaceArt checks.
struct GlyphInk {
    int left, right;
};
inline constexpr int kGlyphPictureWidth = 32;
inline constexpr std::array<GlyphInk, 39> kGlyphInk{{
    {0, 32}, {3, 31}, {2, 31}, {3, 32}, {4, 31}, {4, 30}, {2, 31}, {3, 30}, {9, 25}, {4, 25}, // A-J
    {3, 32}, {4, 32}, {3, 31}, {3, 30}, {2, 32}, {3, 32}, {2, 32}, {3, 32}, {3, 31}, {1, 32}, // K-T
    {3, 31}, {0, 32}, {1, 32}, {1, 32}, {0, 32}, {2, 32},                                     // U-Z
    {2, 32}, {4, 31}, {3, 30}, {3, 31}, {2, 32}, {3, 31}, {3, 32}, {3, 31}, {3, 31}, {2, 31}, // 0-9
    {7, 27}, {1, 32}, {9, 24},                                                                // - % .
}};
