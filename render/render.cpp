#include "render/render.h"

#include "game/assets.h"
#include "game/frame_view.h"
#include "physics/quaternion.h"

#include <GL/gl.h>

void applyRotation(const Quaternion& q)
{
    const AxisAngle turn = toAxisAngle(q);
    glRotatef(turn.angle * 57.29578f, turn.axisX, turn.axisY, turn.axisZ);
}

bool renderFrame(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.onTitle == 1) {
        forgetKeptScene(own);
        drawTitleScreen(view, assets);
    } else {
        drawOrReuseGameScene(view, assets, own, results);
        // The HUD lies 90 in front of the eye: while the meters run, the lane at the
        // line is nearer than that and would hide the hints.
        glClear(GL_DEPTH_BUFFER_BIT);
        drawGameHud(view, assets);
        drawCelebration(view, assets);
    }
    return true;
}
