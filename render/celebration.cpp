// The celebration panel over the lane, in the HUD's look-at space: it springs in past
// its size and settles, holds, and shrinks away at the end of its two seconds.
#include "game/assets.h"
#include "game/frame_view.h"
#include "game/view_states.h"
#include "render/render.h"
#include "render/text.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace {
// The panel's quad is 16 x 4 units round its origin; drawn this much larger, centred
// over the lane below the score sheet and the game-over panels.
constexpr float kPanelScale = 3.2f;
static_assert(std::tuple_size_v<decltype(Assets::celebrationModels)> == kCelebrationKinds);
constexpr float kPanelCentreY = 20;
constexpr float kPlateWidth = 16, kPlateHalfHeight = 2;

constexpr float kSpringSeconds = 0.4f;
constexpr float kShrinkSeconds = 0.2f;
// The ribbon follows the total a beat later, so the two arrive one after the other.
constexpr float kRibbonDelay = 0.3f;

struct MatrixScope {
    MatrixScope() { glPushMatrix(); }
    ~MatrixScope() { glPopMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

// An ease out with overshoot: 0 at the start, about 1.1 at its peak, 1 at the end.
float overshoot(float t)
{
    constexpr float c = 1.9f;
    const float u = std::clamp(t, 0.0f, 1.0f) - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

// The panel's size, as a share of its full size, `age` seconds after it began.
float springScale(float age)
{
    if (age < 0) return 0;
    const float in = overshoot(age / kSpringSeconds);
    const float out = std::clamp((kCelebrationSeconds - age) / kShrinkSeconds, 0.0f, 1.0f);
    return in * out * out;
}

// Centred on the panel, above its rim, in the panel's own units.
void drawPlayerName(Assets& assets, const std::string& name)
{
    constexpr float height = 0.8f;
    const float width = textWidth(name, height);
    if (name.empty() || width > kPlateWidth) return;
    drawText(assets, name, -width / 2, kPlateHalfHeight + 0.2f + height, height);
}

void drawFinalTotal(const CelebrationView& moment, Assets& assets)
{
    const std::string total = std::to_string(std::max<int>(moment.total, 0));
    constexpr float height = 2.0f;
    drawText(assets, total, -textWidth(total, height) / 2, 0.6f, height);
}

void drawNewHighScore(const CelebrationView& moment, Assets& assets)
{
    const float scale = springScale(moment.ageSeconds - kRibbonDelay) * 0.8f;
    if (scale <= 0) return;
    MatrixScope scope;
    glTranslatef(0, -kPlateHalfHeight - 1.3f, 0);
    glScalef(scale, scale, 1);
    assets.newHighScoreModel.draw();
}
} // namespace

void drawCelebration(const FrameView& view, Assets& assets)
{
    const CelebrationView& moment = view.celebration;
    if (moment.kind < CelebrationStrike || moment.kind > CelebrationGameOver) return;
    const float scale = springScale(moment.ageSeconds) * kPanelScale;
    if (scale <= 0) return;
    MatrixScope scope;
    glTranslatef(view.cameraX, kPanelCentreY, 0);
    glScalef(scale, scale, 1);
    assets.celebrationModels[static_cast<size_t>(moment.kind - CelebrationStrike)].draw();
    drawPlayerName(assets, moment.player);
    if (moment.kind != CelebrationGameOver) return;
    drawFinalTotal(moment, assets);
    if (moment.newHighScore == 1) drawNewHighScore(moment, assets);
}
