/*
 * Runs the figures side of the high-score page: places the tab and the two name arrows, tests them
 * against the cursor, acts on clicks and turns one player's record into text lines and chart
 * values. Opening measures the tab from Back, so Back must be set up first. The per-tick update
 * sets the button positions that the hover test reads; the hover test leaves an index in the
 * title's hoveredButton, and the click handler switches on it. Clicks change only the open flag
 * and shownPlayer, from which the view is built afresh on each call.
 */
#include "game/stats_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "game/frame_view.h"
#include "game/game_state.h"

namespace {
constexpr int kButtonOverVolume = 50;
// Off the right edge: an arrow with no other name to step to.
constexpr float kArrowAway = 60.0f;

struct Area {
    float x, y, width, height; // top-left corner, y up
};

// With y up, the area reaches down from its corner: y 100 and height 20 cover 80 to 100. The edges
// themselves do not count as inside.
bool inside(const Area& area, float cx, float cy)
{
    return cx > area.x && cx < area.x + area.width && cy < area.y && cy > area.y - area.height;
}

Area tabArea(const MenuButton& tab) { return {tab.x, tab.y, kStatsTabWidth, kStatsTabHeight}; }
Area arrowArea(const MenuButton& arrow) { return {arrow.x, arrow.y, kStatsArrowSize, kStatsArrowSize}; }

int nameCount(const GameState& state) { return static_cast<int>(state.statistics.record.players.size()); }
// The one condition for placing, obeying and showing the arrows, so the three cannot disagree. A
// single name leaves nothing to step to.
bool arrowsLive(const GameState& state) { return state.statistics.page.open == 1 && nameCount(state) > 1; }

// The record's players are kept least recent first: the page opens on the last to bowl.
void showLatestName(GameState& state)
{
    // An empty record gives 0 rather than -1; statsPageView's range check then finds no player
    // there.
    state.statistics.page.shownPlayer = static_cast<int16_t>(std::max(nameCount(state) - 1, 0));
}

void stepName(GameState& state, int by)
{
    const int count = nameCount(state);
    // A remainder by zero would follow.
    if (count == 0) return;
    int16_t& shown = state.statistics.page.shownPlayer;
    // C++ remainders keep the sign, hence the second turn. With 3 names, stepping back from 0
    // gives -1, then 2, the last name; stepping on from 2 gives 3, then 0.
    shown = static_cast<int16_t>(((shown + by) % count + count) % count);
}

template <size_t N>
void copyText(std::array<char, N>& to, std::string_view text)
{
    // Clearing first removes any longer earlier text and, as at most N - 1 characters are copied,
    // leaves a closing zero.
    to.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), to.begin());
}

std::string whole(int32_t value) { return std::to_string(value); }

std::string oneDecimal(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string percent(double value) { return oneDecimal(value) + "%"; }

void addLine(StatsPageView& view, std::string_view label, const std::string& value)
{
    // Lines beyond the view's room are dropped, so the order of the calls decides which ones
    // survive.
    if (view.lineCount >= kStatsLines) return;
    StatsLineView& line = view.lines[view.lineCount++];
    copyText(line.label, label);
    copyText(line.value, value);
}

void describePlayer(StatsPageView& view, const PlayerStatistics& player)
{
    copyText(view.name, player.name);
    addLine(view, "GAMES", whole(player.games));
    addLine(view, "AVERAGE", oneDecimal(averageScore(player)));
    addLine(view, "HIGH GAME", whole(player.highGame));
    addLine(view, "STRIKES", percent(strikePercentage(player)));
    addLine(view, "SPARES", percent(sparePercentage(player)));
    addLine(view, "SPLITS", percent(splitPercentage(player)));
    addLine(view, "FIRST BALL", oneDecimal(firstBallAverage(player)));
    addLine(view, "GUTTER BALLS", whole(player.gutterBalls));
    // A player who never practised gets neither line. One who practised only plain spares still
    // gets the split line, at 0.0%.
    if (player.practiceSpareAttempts > 0) {
        addLine(view, "PRACTICE SPARE", percent(practiceSparePercentage(player)));
        addLine(view, "PRACTICE SPLIT", percent(practiceSplitPercentage(player)));
    }
    const size_t shown = std::min(player.recentTotals.size(), static_cast<size_t>(kStatsChartGames));
    // Skips the oldest totals when there are more than the chart holds, so the last value is the
    // latest game.
    const size_t first = player.recentTotals.size() - shown;
    for (size_t i = 0; i < shown; ++i) view.chartTotals[i] = player.recentTotals[first + i];
    view.chartCount = static_cast<int16_t>(shown);
}

ButtonView buttonView(const MenuButton& button) { return {button.x, button.y, button.grow}; }
} // namespace

void openStatsTab(GameState& state)
{
    StatsPageState& page = state.statistics.page;
    page.open = 0;
    showLatestName(state);
    const MenuButton& back = state.title.backButton;
    // The tab gets Back's own travel between shown and hidden, so both cover the same distance.
    initButton(page.tab, back.shownX - kStatsTabGap, back.y - kStatsTabDrop, back.hiddenX - back.shownX);
    initButton(page.previousName, kStatsPreviousX, kStatsArrowY, kArrowAway);
    initButton(page.nextName, kStatsNextX, kStatsArrowY, kArrowAway);
}

void updateStatsTab(GameState& state, float tickStep)
{
    StatsPageState& page = state.statistics.page;
    // Follows Back's current x, even halfway through a slide, so Back has to be moved first or the
    // tab trails it by a tick.
    page.tab.x = state.title.backButton.x - kStatsTabGap;
    // The rows stand at 0 once in; the arrows keep to them on the way in and out.
    const float rows = state.title.highScoreRowX[0];
    page.previousName.x = arrowsLive(state) ? page.previousName.shownX + rows : page.previousName.hiddenX;
    page.nextName.x = arrowsLive(state) ? page.nextName.shownX + rows : page.nextName.hiddenX;
    for (MenuButton* button : {&page.tab, &page.previousName, &page.nextName}) updateGrow(*button, tickStep);
}

void hoverStatsPage(GameState& state, int16_t previous, Audio& audio)
{
    StatsPageState& page = state.statistics.page;
    const float cx = state.controls.cursorX;
    const float cy = state.controls.cursorY;
    const struct {
        MenuButton* button;
        Area area;
        int16_t index;
    } targets[] = {{&page.tab, tabArea(page.tab), StatsTab},
                   {&page.previousName, arrowArea(page.previousName), StatsPreviousName},
                   {&page.nextName, arrowArea(page.nextName), StatsNextName}};
    for (const auto& target : targets) {
        // The first hit wins: a hit on Back, or on an earlier target in this loop, blocks the
        // rest, and each blocked or missed button is told to shrink back.
        const bool hit = state.title.hoveredButton == kNoButton && inside(target.area, cx, cy);
        target.button->growTarget = hit ? 1.0f : 0.0f;
        if (!hit) continue;
        state.title.hoveredButton = target.index;
        // Sounds on entering a button only, not on each tick the cursor rests there.
        if (target.index != previous) audio.playSound(SoundButtonOver, kButtonOverVolume, 0);
    }
}

bool clickStatsPage(GameState& state)
{
    StatsPageState& page = state.statistics.page;
    switch (state.title.hoveredButton) {
    case StatsTab:
        page.open = page.open == 1 ? 0 : 1;
        if (page.open == 1) showLatestName(state);
        return true;
    case StatsPreviousName:
        if (arrowsLive(state)) stepName(state, -1);
        // A click on an arrow counts as handled even when there is no name to step to.
        return true;
    case StatsNextName:
        if (arrowsLive(state)) stepName(state, 1);
        return true;
    default:
        return false;
    }
}

StatsPageView statsPageView(const GameState& state)
{
    const StatsPageState& page = state.statistics.page;
    StatsPageView view;
    view.open = page.open;
    view.slideX = state.title.highScoreRowX[0];
    view.tab = buttonView(page.tab);
    view.previousName = buttonView(page.previousName);
    view.nextName = buttonView(page.nextName);
    view.showArrows = arrowsLive(state) ? 1 : 0;
    const auto& players = state.statistics.record.players;
    // With no such player the view keeps its default name, lines and chart.
    if (page.shownPlayer >= 0 && page.shownPlayer < static_cast<int>(players.size()))
        describePlayer(view, players[page.shownPlayer]);
    return view;
}
