// A scene that has not moved since the last frame is not drawn again: its picture,
// copied to a texture on the second frame it repeats, is laid over the window in one
// quad, and the HUD is drawn over that as usual. At 60 Hz that is the difference
// between several cores shading the lane and a single copy.
#include "game/assets.h"
#include "game/frame_view.h"
#include "render/render.h"

#include <GL/gl.h>
#include <cstddef>
#include <GL/glu.h>
#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {
static_assert(std::is_trivially_copyable_v<BallState> && std::is_trivially_copyable_v<Pin> &&
              std::is_trivially_copyable_v<GutterStep>);

template <typename T> void append(std::vector<uint8_t>& key, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof(T));
}

// Equal keys give equal pictures: the view's scene fields byte for byte (padding that
// differs only costs a redraw), the bowler model's pose and the viewport.
std::vector<uint8_t> sceneKeyOf(const FrameView& view, Assets& assets)
{
    std::vector<uint8_t> key;
    const auto* first = reinterpret_cast<const uint8_t*>(&view.cameraX);
    const auto* last = reinterpret_cast<const uint8_t*>(&view.ballBoardX) + sizeof(view.ballBoardX);
    key.assign(first, last);
    // The wheels turn all the time; they are redrawn over the kept picture.
    const size_t wheel = offsetof(FrameView, returnWheelAngle) - offsetof(FrameView, cameraX);
    std::fill_n(key.begin() + static_cast<std::ptrdiff_t>(wheel), sizeof(view.returnWheelAngle), uint8_t{0});
    append(key, view.houseSize);
    const Model* bowler = bowlerModelFor(bowlerModelShown(bowlerSceneOf(view)), assets);
    append(key, bowler);
    if (bowler != nullptr) {
        append(key, bowler->animating.load());
        append(key, bowler->heldFrame.load());
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    append(key, viewport);
    return key;
}

bool bowlerMoving(const FrameView& view, Assets& assets)
{
    const Model* bowler = bowlerModelFor(bowlerModelShown(bowlerSceneOf(view)), assets);
    return bowler != nullptr && bowler->animating;
}

struct PixelRect {
    int x0, y0, x1, y1; // x1, y1 past the last pixel
};

// The window pixels a wheel may cover at any angle, from its box in the lane's frame
// (radius 3.8, half-width 1.1), a pixel of margin round it; all of the viewport when
// a corner is behind the eye.
PixelRect wheelRect(const FrameView& view, const ScenePoint& centre, const GLint viewport[4])
{
    glPushMatrix();
    loadSceneEye(view);
    turnToSceneFrame(view);
    GLdouble modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    const PixelRect whole{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    double x0 = whole.x1, y0 = whole.y1, x1 = whole.x0, y1 = whole.y0;
    constexpr float kHalfWidth = 1.2f, kRadius = 3.9f;
    for (int corner = 0; corner < 8; ++corner) {
        const double x = centre.x + ((corner & 1) ? kHalfWidth : -kHalfWidth);
        const double y = centre.y + ((corner & 2) ? kRadius : -kRadius);
        const double z = centre.z + ((corner & 4) ? kRadius : -kRadius);
        GLdouble wx = 0, wy = 0, wz = 0;
        if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE || wz <= 0 || wz >= 1) return whole;
        x0 = std::min(x0, wx), y0 = std::min(y0, wy), x1 = std::max(x1, wx), y1 = std::max(y1, wy);
    }
    return {std::max(whole.x0, static_cast<int>(x0) - 2), std::max(whole.y0, static_cast<int>(y0) - 2),
            std::min(whole.x1, static_cast<int>(x1) + 3), std::min(whole.y1, static_cast<int>(y1) + 3)};
}

// The whole scene drawn again inside the wheels' pixels only (one rectangle round
// them all: the wheels of a row stand at one height): the same picture there as a full
// draw, for a strip of pixels. The models skip each mesh that lies wholly outside the
// strip, so only the pieces crossing it cost their vertices.
void redrawAroundWheels(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    PixelRect around{viewport[0] + viewport[2], viewport[1] + viewport[3], viewport[0], viewport[1]};
    for (const ScenePoint& centre : returnWheelCentres(view)) {
        const PixelRect r = wheelRect(view, centre, viewport);
        if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
        around = {std::min(around.x0, r.x0), std::min(around.y0, r.y0), std::max(around.x1, r.x1),
                  std::max(around.y1, r.y1)};
    }
    if (around.x1 <= around.x0 || around.y1 <= around.y0) return;
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(around.x0, around.y0, around.x1 - around.x0, around.y1 - around.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawGameScene(view, assets, own, results);
    glPopAttrib();
}

void copySceneToTexture(RendererState& own)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (own.sceneCopyTexture == 0) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        own.sceneCopyTexture = texture;
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, own.sceneCopyTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    while (glGetError() != GL_NO_ERROR) {
    }
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, viewport[0], viewport[1], viewport[2], viewport[3], 0);
    own.sceneCopied = glGetError() == GL_NO_ERROR;
    glPopAttrib();
}

// A scene that moves needs no copy: its 3 MB go back until the scene holds still again.
void letGoOfSceneCopy(RendererState& own)
{
    if (own.sceneCopyTexture == 0) return;
    const GLuint texture = own.sceneCopyTexture;
    glDeleteTextures(1, &texture);
    own.sceneCopyTexture = 0;
}

void drawSceneCopy(const RendererState& own)
{
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, own.sceneCopyTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
} // namespace

void forgetKeptScene(RendererState& own)
{
    own.lastSceneKey.clear();
    own.sceneCopied = false;
    letGoOfSceneCopy(own);
}

void drawOrReuseGameScene(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results)
{
    std::vector<uint8_t> key = sceneKeyOf(view, assets);
    const bool repeats = own.reuseStillScene && !bowlerMoving(view, assets) && key == own.lastSceneKey;
    if (repeats && own.sceneCopied) {
        own.pinSnapshot = view.pins;
        results.reactionModelDrawn = isReaction(bowlerModelShown(bowlerSceneOf(view)));
        drawSceneCopy(own);
        loadSceneEye(view);
        redrawAroundWheels(view, assets, own, results);
        return;
    }
    drawGameScene(view, assets, own, results);
    own.sceneCopied = false;
    if (repeats) {
        copySceneToTexture(own);
    } else {
        letGoOfSceneCopy(own);
    }
    own.lastSceneKey = std::move(key);
}
