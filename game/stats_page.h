#pragma once
#include <cstdint>

#include "game/frame_view.h"
#include "game/menus.h"

struct GameState;
struct StatsPageView;
class Audio;

// The high-score page's second side: one name's figures from the statistics record.
// A tab beside Back turns the page between the table and the figures; with several
// names two arrows step through them.
struct StatsPageState {
    int16_t open = 0;        // the figures are shown instead of the table
    int16_t shownPlayer = 0; // an index into the record's players
    MenuButton tab;
    MenuButton previousName;
    MenuButton nextName;
};

// Hover indices on the high-score page after its Back button (0).
enum StatsPageButton : int16_t { StatsTab = 1, StatsPreviousName = 2, StatsNextName = 3 };
inline constexpr int16_t kHighScorePageButtons = 4;

// With the high-score page: the table side first, the tab out with Back.
void openStatsTab(GameState& state);
// One tick: the tab rides with Back, the arrows with the page's rows.
void updateStatsTab(GameState& state, float tickStep);
// The hover test of the tab and the arrows, after Back's; sets hoveredButton on a hit.
void hoverStatsPage(GameState& state, int16_t previous, Audio& audio);
// A click on the tab or an arrow (the hovered index); false for anything else.
bool clickStatsPage(GameState& state);
// The figures as the page draws them.
StatsPageView statsPageView(const GameState& state);
