// The HUD over the game scene: the score sheet with the game-over panels, and the
// mouse-instruction hint, in the camera's look-at space.
#include "game/assets.h"
#include "game/frame_view.h"
#include "game/view_states.h"
#include "render/flat_colour.h"
#include "render/pin_diagram.h"
#include "render/render.h"
#include "render/text.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

struct MatrixScope {
    MatrixScope() { glPushMatrix(); }
    ~MatrixScope() { glPopMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

constexpr float kNameHeight = 2.5f;

// With several players the one bowling has the full-size sheet with their name below
// it (above is out of view); the others' sheets wait smaller under that, each under
// its name.
void drawOtherPlayers(const FrameView& view, Assets& assets, float left)
{
    float top = 48.5f;
    for (int p = 0; p < std::min<int>(view.playerCount, 4); ++p) {
        if (p == view.currentPlayer) continue;
        drawText(assets, view.playerNames[p], left, top, 1.6f);
        drawScoreSheet(assets, left, top - 1.8f, 0, 0.25f, false, view.playerSheets[p]);
        top -= 6.5f;
    }
}

// The game-over panel's order of finish: place, name and total, best first.
void drawFinishOrder(const FrameView& view, Assets& assets, float left)
{
    float top = 40;
    for (int i = 0; i < std::min<int>(view.playerCount, 4); ++i) {
        const int p = view.finishOrder[i];
        const std::string total = std::to_string(std::max<int>(view.playerSheets[p].totals[9], 0));
        drawText(assets, std::to_string(i + 1) + " " + view.playerNames[p], left, top, kNameHeight);
        drawText(assets, total, left + 24 - textWidth(total, kNameHeight), top, kNameHeight);
        top -= 3.2f;
    }
}

// Practice has no sheet: in its place the leave's name and diagram and the count.
void drawPracticeBoard(const FrameView& view, Assets& assets, float left)
{
    const LeaveView& leave = view.practiceLeave;
    drawText(assets, "PRACTICE " + leave.name + (leave.split == 1 ? " SPLIT" : ""), left, 61, kNameHeight);
    drawText(assets, "MADE " + std::to_string(view.practiceMade) + "  MISSED " + std::to_string(view.practiceMissed),
             left, 57.5f, kNameHeight);
    drawPinDiagram(leave, left, 54, 2.5f);
}

// The last delivery's leave in the top right corner, clear of the score sheet on the
// left and of the deck in the middle of every view; it stays while the camera moves,
// from the record until the next release.
constexpr float kLeaveSpacing = 3;
constexpr float kLeaveRight = 48.5f; // the sheet's margin, on the other side
constexpr float kLeaveTop = 61;

void drawLeaveDiagram(const FrameView& view, Assets& assets)
{
    if (view.leaveShown != 1) return;
    const float left = view.cameraX + kLeaveRight - pinDiagramWidth(kLeaveSpacing);
    drawPinDiagram(view.leave, left, kLeaveTop, kLeaveSpacing);
    if (view.leave.split == 1) drawText(assets, "SPLIT", left, kLeaveTop - pinDiagramWidth(kLeaveSpacing) - 0.6f, 2);
}

void drawScoreboard(const FrameView& view, Assets& assets)
{
    if (view.throwPhase != ThrowPositioning) return;
    const float s = view.scoreboardSlide;
    const float left = view.cameraX - 48.5f - s;
    if (view.practiceActive == 1) {
        drawPracticeBoard(view, assets, left);
        return;
    }
    drawScoreSheet(assets, left, 61, 0, 0.5f, false, view.scoreSheet);
    const bool severalPlayers = view.playerCount > 1;
    if (severalPlayers && view.gameComplete != 1) {
        drawText(assets, view.playerNames[view.currentPlayer], left, 52.5f, kNameHeight);
        drawOtherPlayers(view, assets, left);
    }
    if (view.gameComplete != 1) return;
    if (severalPlayers) drawFinishOrder(view, assets, view.cameraX - 36 - s);
    {
        MatrixScope scope;
        glTranslatef(view.cameraX - 36 - s, 52.5f, 0);
        glScalef(6, 6, 0);
        assets.gameOverModel.draw();
    }
    MatrixScope scope;
    glTranslatef(view.cameraX - 24 - s, 47.5f, 0);
    glScalef(3, 3, 0);
    assets.clickDoneModel.draw();
}

// The mouse is shown pressed outside the released part of the click cycle.
void drawMouse(const FrameView& view, Assets& assets)
{
    const bool released = view.hintClickPhase >= 0.25f && view.hintClickPhase < kPi;
    (released ? assets.mouseGraphicModel : assets.mouseGraphicButtonDownModel).draw();
}

void raisePointer(const FrameView& view)
{
    const float lift = view.hintClickPhase < kPi ? 2 + 1.5f * std::sin(view.hintClickPhase) : 2;
    glTranslatef(0, lift, 0);
}

// The instruction images are in the order of the hints they show, from the first hint.
Ms3dModel& hintImageModel(Assets& assets, int16_t hint)
{
    return assets.mouseGraphicInstModels[static_cast<size_t>(hint - HintFetchBall)];
}

void drawClickHint(const FrameView& view, Assets& assets, Model& instruction)
{
    MatrixScope scope;
    glTranslatef(view.cameraX + 32.5f, 5, 0);
    glScalef(3, 3, 0);
    glTranslatef(0, -4, 0);
    instruction.draw();
    glTranslatef(0, 4, 0);
    drawMouse(view, assets);
    raisePointer(view);
    assets.mouseGraphicArrowModel.draw();
}

void drawSwayHint(const FrameView& view, Assets& assets)
{
    const float phase = view.hintSwayPhase;
    {
        MatrixScope scope;
        glTranslatef(view.cameraX + 32.5f, 5, 0);
        glScalef(3, 3, 0);
        glTranslatef(0, -4, 0);
        hintImageModel(assets, HintPositionBall).draw();
        glTranslatef(0, 4, 0);
        {
            MatrixScope left;
            glTranslatef(-3 - 0.5f * std::sin(4 * phase), 0, 0);
            assets.mouseGraphicLeftArrowModel.draw();
        }
        MatrixScope right;
        glTranslatef(3 + 0.5f * std::sin(4 * phase), 0, 0);
        assets.mouseGraphicRightArrowModel.draw();
    }
    MatrixScope scope;
    glTranslatef(view.cameraX + 32.5f + 3 * std::sin(phase), 5, 0);
    glScalef(3, 3, 0);
    drawMouse(view, assets);
}

void drawHint(const FrameView& view, Assets& assets)
{
    switch (view.hintState) {
    case HintFetchBall:
    case HintAim:
    case HintPower:
    case HintSpin:
        drawClickHint(view, assets, hintImageModel(assets, view.hintState));
        break;
    case HintPositionBall:
        if (view.hintSwayPhase < kTwoPi) {
            drawSwayHint(view, assets);
        } else {
            drawClickHint(view, assets, hintImageModel(assets, HintPositionBall));
        }
        break;
    default:
        break;
    }
}

void triangle(float x0, float y0, float x1, float y1, float x2, float y2, const Colour& c)
{
    colour(c);
    glBegin(GL_TRIANGLES);
    glVertex3f(x0, y0, 0);
    glVertex3f(x1, y1, 0);
    glVertex3f(x2, y2, 0);
    glEnd();
}

// A panel of ink with the gauges' dark edge around it.
constexpr Colour kGaugeEdge{0.02f, 0.02f, 0.05f, 0.9f};
constexpr Colour kMaple{0.86f, 0.66f, 0.42f, 0.95f};
constexpr float kEdge = 0.3f;

void panel(float x0, float y0, float x1, float y1)
{
    fillRect(x0 - kEdge, y0 - kEdge, x1 + kEdge, y1 + kEdge, kGaugeEdge);
    fillRect(x0, y0, x1, y1, kPanelInk);
}

// The board ruler under the lane while lining up: the 39 boards from the right-hand
// edge as the lane has them, the arrows' boards marked, the ball's board lit and
// numbered above it, so the player can find his board with the bowler in the way.
constexpr float kRulerPitch = 1.4f;
constexpr float kRulerBottom = -10.9f;
constexpr float kRulerTop = -9.7f;
constexpr float kBoardTextHeight = 2.2f;

float rulerBoardX(const FrameView& view, int board)
{
    constexpr float kMiddleBoard = 0.5f * (kLaneBoards + 1);
    return view.cameraX + (kMiddleBoard - static_cast<float>(board)) * kRulerPitch;
}

void drawBoardRuler(const FrameView& view, Assets& assets)
{
    if (view.ballBoard <= 0 || view.throwPhase != ThrowPositioning) return;
    const float half = 0.5f * kLaneBoards * kRulerPitch + 0.6f;
    const std::string label = "BOARD " + std::to_string(view.ballBoard);
    const float width = textWidth(label, kBoardTextHeight);
    const float ballX = rulerBoardX(view, view.ballBoard);
    const float labelLeft = std::clamp(ballX - 0.5f * width, view.cameraX - half, view.cameraX + half - width);
    {
        FlatColourScope flat;
        panel(view.cameraX - half, -11.6f, view.cameraX + half, -4.4f);
        for (int board = 1; board <= kLaneBoards; ++board) {
            const float x = rulerBoardX(view, board);
            const bool arrow = board % 5 == 0 && board < kLaneBoards;
            fillRect(x - 0.5f, kRulerBottom, x + 0.5f, kRulerTop, arrow ? kPanelGold : kMaple);
        }
        fillRect(ballX - 0.75f, kRulerBottom - 0.4f, ballX + 0.75f, kRulerTop + 0.4f, kGaugeEdge);
        fillRect(ballX - 0.55f, kRulerBottom - 0.2f, ballX + 0.55f, kRulerTop + 0.2f, {1, 1, 1, 1});
        const float pointerTop = kRulerTop + 1.85f;
        triangle(ballX, kRulerTop + 0.55f, ballX - 0.9f, pointerTop, ballX + 0.9f, pointerTop, kPanelGold);
    }
    drawText(assets, label, labelLeft, -4.75f, kBoardTextHeight);
}

// The power and spin meters as gauges at the HUD's lower left, with the meters' own
// values and travel: power 0..1 up its bar, spin -45..90 along its bar with 0 marked,
// the hook's side (positive spin bends the arrow left) on the left.
constexpr Colour kPowerLow{1.0f, 0.88f, 0.13f, 1.0f};
constexpr Colour kPowerHigh{1.0f, 0.13f, 0.06f, 1.0f};
constexpr Colour kSpinBlue{0.23f, 0.84f, 1.0f, 1.0f};
constexpr Colour kTrack{0.16f, 0.17f, 0.24f, 1.0f};
constexpr float kLabelHeight = 1.5f;

Colour mixed(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void drawPowerGauge(const FrameView& view, Assets& assets)
{
    const float left = view.cameraX - 47, right = left + 5.2f, bottom = -10.6f, top = 12.4f;
    const float power = std::clamp(view.power, 0.0f, 1.0f);
    const float fillTop = bottom + (top - bottom) * power;
    {
        FlatColourScope flat;
        panel(left - 0.8f, bottom - 0.8f, right + 0.8f, top + 3.0f);
        fillRect(left, bottom, right, top, kTrack);
        glBegin(GL_QUADS);
        colour(kPowerLow);
        glVertex3f(left, bottom, 0);
        glVertex3f(right, bottom, 0);
        colour(mixed(kPowerLow, kPowerHigh, power));
        glVertex3f(right, fillTop, 0);
        glVertex3f(left, fillTop, 0);
        glEnd();
        fillRect(left - 0.4f, fillTop - 0.2f, right + 0.4f, fillTop + 0.2f, {1, 1, 1, 1});
    }
    drawText(assets, "POWER", left + 0.5f * (right - left) - 0.5f * textWidth("POWER", kLabelHeight), top + 2.3f,
             kLabelHeight);
}

void drawSpinGauge(const FrameView& view, Assets& assets)
{
    const float left = view.cameraX - 39.6f, right = left + 20.25f, bottom = -10.6f, top = -8.6f;
    auto spinX = [&](float spin) { return left + (90 - std::clamp(spin, -45.0f, 90.0f)) / 135 * (right - left); };
    const float zero = spinX(0), at = spinX(view.spin);
    {
        FlatColourScope flat;
        panel(left - 0.8f, bottom - 0.8f, right + 0.8f, top + 3.1f);
        fillRect(left, bottom, right, top, kTrack);
        fillRect(std::min(zero, at), bottom, std::max(zero, at), top, kSpinBlue);
        fillRect(zero - 0.12f, bottom - 0.4f, zero + 0.12f, top + 0.4f, kMaple);
        fillRect(at - 0.35f, bottom - 0.5f, at + 0.35f, top + 0.5f, {1, 1, 1, 1});
    }
    drawText(assets, "SPIN", left, top + 2.4f, kLabelHeight);
}

void drawMeterGauges(const FrameView& view, Assets& assets)
{
    if (view.throwPhase != ThrowPower && view.throwPhase != ThrowSpin) return;
    drawPowerGauge(view, assets);
    if (view.throwPhase == ThrowSpin) drawSpinGauge(view, assets);
}

// A key's new setting, under the score sheet at the right.
void drawToast(const FrameView& view, Assets& assets)
{
    if (view.toastText.empty()) return;
    constexpr float kHeight = 2.2f, kTop = 50.0f;
    const float width = textWidth(view.toastText, kHeight);
    const float right = view.cameraX + 47;
    {
        FlatColourScope flat;
        panel(right - width - 0.8f, kTop - kHeight - 0.6f, right + 0.8f, kTop + 0.6f);
    }
    drawText(assets, view.toastText, right - width, kTop, kHeight);
}
} // namespace

void drawGameHud(const FrameView& view, Assets& assets)
{
    drawScoreboard(view, assets);
    drawLeaveDiagram(view, assets);
    drawHint(view, assets);
    drawBoardRuler(view, assets);
    drawMeterGauges(view, assets);
    drawToast(view, assets);
}
