#pragma once

struct Assets;
struct StatsPageView;

// The high-score page's figures side and the tab that turns to it, drawn in the title
// screen's units: quads and lines in the panels' colours, the words in the glyphs.
void drawStatsTab(const StatsPageView& page, Assets& assets);
void drawStatsPage(const StatsPageView& page, Assets& assets);
