#pragma once

struct Assets;
struct ButtonView;
class Model;
struct StatsPageView;

// The high-score page's figures side and the tab that turns to it, drawn in the title
// screen's units: the art's tab and board, the chart in the panels' colours, the words
// in the glyphs.
void drawStatsTab(const StatsPageView& page, Assets& assets);
void drawStatsPage(const StatsPageView& page, Assets& assets);
// A title page's tab, width x height below and right of its corner, grown round its
// middle while hovered, as the menu buttons grow round theirs.
void drawTab(Model& model, const ButtonView& tab, float width, float height);
