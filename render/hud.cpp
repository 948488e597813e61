// The HUD over the game scene: the score sheet with the game-over panels, and the
// mouse-instruction hint, in the camera's look-at space.
#include "game/assets.h"
#include "game/frame_view.h"
#include "game/view_states.h"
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
} // namespace

void drawGameHud(const FrameView& view, Assets& assets)
{
    drawScoreboard(view, assets);
    drawLeaveDiagram(view, assets);
    drawHint(view, assets);
}
