// The HUD over the game scene: the score sheet with the game-over panels, and the
// mouse-instruction hint, in the camera's look-at space.
#include "game/assets.h"
#include "game/frame_view.h"
#include "game/view_states.h"
#include "render/render.h"

#include <GL/gl.h>
#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

struct MatrixScope {
    MatrixScope() { glPushMatrix(); }
    ~MatrixScope() { glPopMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

void drawScoreboard(const FrameView& view, Assets& assets)
{
    if (view.throwPhase != ThrowPositioning) return;
    const float s = view.scoreboardSlide;
    drawScoreSheet(assets, view.cameraX - 48.5f - s, 61, 0, 0.5f, false, view.scoreSheet);
    if (view.gameComplete != 1) return;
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
    drawHint(view, assets);
}
