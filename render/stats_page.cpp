/*
 * Draws the statistics board with its name, rows of labels and values, and a line chart of recent
 * totals, as well as the tab that opens and closes it. Everything comes from a StatsPageView, and
 * nothing is kept between frames. The board goes down first and the text and chart follow on top
 * of it, each shifted by the page's slide; the arrows and the tab take their positions from the
 * view as they are.
 */
#include "render/stats_page.h"

#include "game/assets.h"
#include "game/frame_view.h"
#include "render/flat_colour.h"
#include "render/text.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>
#include <string_view>

namespace {
// The chart's ground, its line's pale gold and its grid.
constexpr Colour kChartInk{0.02f, 0.03f, 0.08f, 0.9f};
constexpr Colour kPaleGold{1.0f, 0.953f, 0.651f, 1.0f};
constexpr Colour kGrid{0.55f, 0.6f, 0.8f, 0.35f};

// The board's top-left corner; the art tool paints it 14 wide and 11.7 tall.
constexpr float kTop = 5.6f, kLeft = -0.5f;
constexpr float kLinesTop = 3.6f, kLineStep = 0.9f, kLineHeight = 0.5f;
constexpr float kLabelX = 0.3f, kValueRight = 7.4f;
constexpr float kChartLeft = 8.9f, kChartRight = 13.0f, kChartTop = 2.9f, kChartBottom = -2.9f;
constexpr float kHighestTotal = 300;

void outlineRect(float x0, float y0, float x1, float y1, const Colour& c, float width)
{
    colour(c);
    glLineWidth(width);
    glBegin(GL_LINE_LOOP);
    glVertex3f(x0, y0, 0);
    glVertex3f(x1, y0, 0);
    glVertex3f(x1, y1, 0);
    glVertex3f(x0, y1, 0);
    glEnd();
}

// Ends at the first NUL, or at the array's end if there is none. The view points into the array,
// which must outlive it.
template <size_t N>
std::string_view textOf(const std::array<char, N>& text)
{
    return {text.data(), static_cast<size_t>(std::find(text.begin(), text.end(), '\0') - text.begin())};
}

void drawTextRightAligned(Assets& assets, std::string_view text, float right, float y, float height)
{
    drawText(assets, text, right - textWidth(text, height), y, height);
}

void drawTextCentred(Assets& assets, std::string_view text, float centre, float y, float height)
{
    drawText(assets, text, centre - 0.5f * textWidth(text, height), y, height);
}

void drawArrow(Model& model, const ButtonView& arrow)
{
    const float scale = kStatsArrowSize / kStatsArrowModelSize * (1 + 0.25f * arrow.grow);
    glPushMatrix();
    glTranslatef(arrow.x, arrow.y, 0);
    glScalef(scale, scale, 1);
    model.draw();
    glPopMatrix();
}

float chartY(int16_t total)
{
    const float share = std::clamp(static_cast<float>(total) / kHighestTotal, 0.0f, 1.0f);
    return kChartBottom + share * (kChartTop - kChartBottom);
}

// The last games' totals from oldest to newest, on a scale of 0 to 300.
void drawChart(const StatsPageView& page, Assets& assets, float dx)
{
    drawTextCentred(assets, "LAST 10", dx + 0.5f * (kChartLeft + kChartRight), kChartTop + 0.8f, 0.45f);
    {
        // This scope closes before the scale's numbers, so they are drawn as normal text; a second
        // one covers the grid, line and points.
        FlatColourScope flat;
        fillRect(dx + kChartLeft, kChartTop, dx + kChartRight, kChartBottom, kChartInk);
    }
    // The scale's ends just outside the box, left of it, halfway down each number.
    drawTextRightAligned(assets, "300", dx + kChartLeft - 0.12f, kChartTop + 0.175f, 0.35f);
    drawTextRightAligned(assets, "0", dx + kChartLeft - 0.12f, kChartBottom + 0.175f, 0.35f);
    FlatColourScope flat;
    const float left = dx + kChartLeft, right = dx + kChartRight;
    colour(kGrid);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (int total : {100, 200}) {
        glVertex3f(left, chartY(static_cast<int16_t>(total)), 0);
        glVertex3f(right, chartY(static_cast<int16_t>(total)), 0);
    }
    glEnd();
    outlineRect(left, kChartTop, right, kChartBottom, kPanelGold, 2);
    // The spacing comes from the chart's full capacity, not from chartCount, so fewer games fill
    // only the left part. The 0.6 leaves 0.3 at either side, which keeps the 0.13 half-width of
    // the point squares inside the frame.
    const float step = (right - left - 0.6f) / static_cast<float>(kStatsChartGames - 1);
    auto pointX = [&](int i) { return left + 0.3f + step * static_cast<float>(i); };
    colour(kPaleGold);
    glLineWidth(3);
    glBegin(GL_LINE_STRIP);
    // A single game makes no line, since a strip needs two points; its square below still shows
    // it.
    for (int i = 0; i < page.chartCount; ++i) glVertex3f(pointX(i), chartY(page.chartTotals[i]), 0);
    glEnd();
    for (int i = 0; i < page.chartCount; ++i) {
        const float x = pointX(i), y = chartY(page.chartTotals[i]);
        fillRect(x - 0.13f, y + 0.13f, x + 0.13f, y - 0.13f, kPanelGold);
    }
}
} // namespace

void drawTab(Model& model, const ButtonView& tab, float width, float height)
{
    // By as much as a button grows in both directions, a quarter of its height: a
    // quarter of the tab's width would reach into its neighbours and off the screen.
    const float by = 0.25f * height * tab.grow;
    glPushMatrix();
    glTranslatef(tab.x + 0.5f * width, tab.y - 0.5f * height, 0);
    // Scales about the tab's centre, so both directions gain the same length. With width 8, height
    // 2 and grow 1, by is 0.5 and the factors are 1.0625 and 1.25. Neither size may be zero.
    glScalef(1 + by / width, 1 + by / height, 1);
    glTranslatef(-0.5f * width, 0.5f * height, 0);
    model.draw();
    glPopMatrix();
}

void drawStatsTab(const StatsPageView& page, Assets& assets)
{
    // The tab names the side it turns to.
    Model& tab = page.open == 1 ? assets.scoresTabModel : assets.statsTabModel;
    drawTab(tab, page.tab, kStatsTabWidth, kStatsTabHeight);
}

void drawStatsPage(const StatsPageView& page, Assets& assets)
{
    const float dx = page.slideX;
    glPushMatrix();
    glTranslatef(dx + kLeft, kTop, 0);
    assets.statsBoardModel.draw();
    glPopMatrix();
    if (page.showArrows == 1) {
        drawArrow(assets.leftArrowButtonModel, page.previousName);
        drawArrow(assets.rightArrowButtonModel, page.nextName);
    }
    // The middle of the gap between the previous arrow's far edge and the next arrow.
    const float nameCentre = dx + 0.5f * (kStatsPreviousX + kStatsArrowSize + kStatsNextX);
    // With no lines the name and chart are left out too, while the board and arrows are already
    // drawn.
    if (page.lineCount == 0) {
        drawTextCentred(assets, "NO GAMES YET", nameCentre, 0.5f, 0.9f);
        return;
    }
    drawTextCentred(assets, textOf(page.name), nameCentre, kStatsArrowY - 0.1f, 1.0f);
    for (int i = 0; i < page.lineCount; ++i) {
        // Rows step downwards from kLinesTop: row 2 lies at 3.6 - 1.8 = 1.8.
        const float y = kLinesTop - kLineStep * static_cast<float>(i);
        drawText(assets, textOf(page.lines[i].label), dx + kLabelX, y, kLineHeight);
        drawTextRightAligned(assets, textOf(page.lines[i].value), dx + kValueRight, y, kLineHeight);
    }
    drawChart(page, assets, dx);
}
