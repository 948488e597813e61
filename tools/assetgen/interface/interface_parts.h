#pragma once
#include "tools/assetgen/common/output.h"
#include "tools/assetgen/interface/canvas.h"

// The interface's models and pictures, each shaped for where the renderer draws it.
namespace ui {

// The menu button: a 3.25-unit square hanging below and right of its origin, the
// square the hover test uses. The mouse hints are drawn on the same square.
inline constexpr float kButtonSide = 3.25f;

// The captions' lettering: white with a dark edge in `base` and a small shadow, readable
// on any face. Its edge and shadow are sized for capitals about 0.72 units tall.
void letter(Art& art, const Sdf& shape, Rgb base);

void writeButtons(DataWriter& out, const Fonts& fonts);
void writeMouseHints(DataWriter& out, const Fonts& fonts);
void writePanels(DataWriter& out, const Fonts& fonts);
void writeTitleArt(DataWriter& out, const Fonts& fonts);
void writeScoreSheet(DataWriter& out, const Fonts& fonts);
void writeGlyphs(DataWriter& out, const Fonts& fonts);
void writeCelebrations(DataWriter& out, const Fonts& fonts);
void writeTabs(DataWriter& out, const Fonts& fonts);

} // namespace ui
