#include "render/render.h"

#include "physics/quaternion.h"
#include "render/frame_view.h"
#include "shell/assets.h"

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
        drawTitleScreen(view, assets);
    } else {
        drawGameScene(view, assets, own, results);
        drawGameHud(view, assets);
    }
    return true;
}
