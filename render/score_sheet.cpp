// One score sheet: the board, every delivery's mark and the running frame totals.
#include "game/assets.h"
#include "game/frame_view.h"
#include "render/render.h"

#include <GL/gl.h>
#include <cstdio>

namespace {
// Mark codes: -1 not bowled, 0..9 pins, 10 strike, 11 spare, 12 miss; 13 is the split
// ring drawn over a mark whose delivery left a split.
void drawMark(Assets& assets, int16_t mark, int16_t split)
{
    if (mark < 0 || mark > 12) return;
    assets.numberModels[mark].draw();
    if (split == 1) assets.numberModels[13].draw();
}

void drawMarks(Assets& assets, const ScoreSheetView& sheet)
{
    glPushMatrix();
    glTranslatef(2.7f, -2.2f, 0);
    for (int f = 0; f < 10; ++f) {
        drawMark(assets, sheet.marks[2 * f], sheet.splits[2 * f]);
        glTranslatef(7, 0, 0);
        drawMark(assets, sheet.marks[2 * f + 1], sheet.splits[2 * f + 1]);
        glTranslatef(6.975f, 0, 0);
    }
    drawMark(assets, sheet.marks[20], sheet.splits[20]);
    glPopMatrix();
}

void drawDigit(Assets& assets, char c, float x)
{
    glPushMatrix();
    glTranslatef(x, 0, 0);
    assets.numberModels[c - '0'].draw();
    glPopMatrix();
}

// Right-aligned in three places: leading zeros are left out, the units always shown.
void drawTotal(Assets& assets, int16_t total, float x)
{
    if (total < 0) return;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", total > 999 ? 999 : total);
    const bool first = digits[0] != '0';
    if (first) drawDigit(assets, digits[0], x);
    if (first || digits[1] != '0') drawDigit(assets, digits[1], x + 3.75f);
    drawDigit(assets, digits[2], x + 7.5f);
}

void drawTotals(Assets& assets, const ScoreSheetView& sheet)
{
    glPushMatrix();
    glTranslatef(0, -9, 0);
    for (int i = 0; i < 10; ++i) {
        const float x = 2.25f + 14.0f * static_cast<float>(i) + (i == 9 ? 7.0f : 0.0f);
        drawTotal(assets, sheet.totals[i], x);
    }
    glPopMatrix();
}
} // namespace

void drawScoreSheet(Assets& assets, float x, float y, float z, float scale, bool gold, const ScoreSheetView& sheet)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(scale, scale, 1);
    (gold ? assets.scoreBoardGoldModel : assets.scoreBoardModel).draw();
    drawMarks(assets, sheet);
    drawTotals(assets, sheet);
    glPopMatrix();
}
