// The game scene: pins, pinsetter and sweeper, the bowler's end with the ball return,
// the row of lanes, the bowler, the ball and the aiming aids, in the camera's frame.
#include "game/assets.h"
#include "game/frame_view.h"
#include "game/view_states.h"
#include "render/flat_colour.h"
#include "render/render.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {
constexpr float kLaneSpacing = 132;

struct MatrixScope {
    MatrixScope() { glPushMatrix(); }
    ~MatrixScope() { glPopMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

bool nearBowler(const FrameView& view) { return bowlerEndInView(view.cameraZ); }

void drawPins(const FrameView& view, Assets& assets, const RendererState& own)
{
    for (size_t i = 0; i < own.pinSnapshot.size(); ++i) {
        const Pin& pin = own.pinSnapshot[i];
        if (pin.inPlay != 1) continue;
        MatrixScope scope;
        glTranslatef(0, pin.y + pin.pitDrop + view.pins[i].lyingLift, 0);
        glTranslatef(pin.x, 0, pin.z);
        glTranslatef(0, -7.5f, 0);
        applyRotation(pin.orientation);
        glTranslatef(0, 7.5f, 0);
        glRotatef(pin.turnAngle, 0, 1, 0);
        assets.pinModel.draw();
    }
}

void drawCollisionSpheres(Assets& assets, const RendererState& own)
{
    for (const Pin& pin : own.pinSnapshot) {
        if (pin.inPlay != 1) continue;
        MatrixScope scope;
        glTranslatef(pin.x, pin.pitDrop, pin.z);
        for (size_t k = 0; k < pin.sphereCentres.size(); ++k) {
            MatrixScope sphere;
            const Quaternion& c = pin.sphereCentres[k];
            glTranslated(c.x, c.y, c.z);
            (k < 2 ? assets.collisionSphereModel : assets.collisionSphereSmallModel).draw();
        }
    }
}

void drawPinShadows(Assets& assets, const RendererState& own)
{
    for (const Pin& pin : own.pinSnapshot) {
        if (pin.inPlay != 1) continue;
        MatrixScope scope;
        glTranslatef(pin.x, pin.pitDrop, pin.z);
        glScalef(1, 0, 1);
        glTranslatef(0, -7.5f, 0);
        applyRotation(pin.orientation);
        glTranslatef(0, 7.5f, 0);
        assets.pinShadowModel.draw();
    }
}

void drawPinsetterAndSweeper(const FrameView& view, Assets& assets)
{
    if (view.setterHeight < 30) {
        MatrixScope scope;
        glTranslatef(0, view.setterHeight, -2.25f);
        assets.pinSetterModel.draw();
    }
    if (view.sweeperHeight < 30) {
        MatrixScope scope;
        glTranslatef(0, view.sweeperHeight + 0.25f, view.sweeperZ);
        assets.pinSweeperModel.draw();
        glTranslatef(0, -(view.sweeperHeight + 0.25f), 0);
        glScalef(1, 0, 1);
        assets.pinSweeperModel.draw(DrawMode::Black);
    }
}

void drawBowlerEnd(const FrameView& view, Assets& assets)
{
    if (!nearBowler(view)) return;
    MatrixScope scope;
    glTranslatef(34.6f, 0, 859);
    for (size_t i = 0; i < view.pins.size(); ++i) {
        if (view.pins[i].inPlay == 1) assets.redLightModels[i].draw();
    }
    glTranslatef(0, 10.75f, 7.5f);
    {
        MatrixScope wheel;
        glRotatef(view.returnWheelAngle, 1, 0, 0);
        assets.ballReturnWheelModel.draw();
    }
    switch (view.ballReturnStage) {
    case BallReturnLifting:
        glRotatef(view.ballReturnLift, 1, 0, 0);
        glTranslatef(0, 8, 0);
        break;
    case BallReturnRolling:
    case BallReturnWaiting:
        glTranslatef(0, 8, view.ballReturnRoll);
        break;
    default:
        return;
    }
    glRotatef(view.ballReturnSpin, 1, 0, 0);
    assets.ballModel.draw();
    glRotatef(-view.ballReturnSpin, 1, 0, 0);
    glRotatef(view.ball.ballX, 0, 0, 1);
    assets.ballShineModel.draw(DrawMode::Additive);
    glRotatef(-view.ball.ballX, 0, 0, 1);
}

// The wheels of the neighbouring slots' ball returns, each slot given by its offset.
void drawNeighbourBallReturns(const FrameView& view, Assets& assets, std::span<const Vec3f> slots)
{
    if (!nearBowler(view)) return;
    MatrixScope scope;
    glTranslatef(34.6f, 10.75f, 866.5f);
    assets.ballReturnWheelModel.drawCopies(slots);
}

// The house: each slot holds the lane at its centre and half of each lane beside it,
// and the lanes run kLanePitch apart. A slot's own lane pairs with the lane on its right,
// which shares its ball return, so the house ends on the left at the capping of the last
// slot's own lane and on the right at that of the lane beside it.
constexpr float kLanePitch = kLaneSpacing / 2;
constexpr float kLaneEdge = kLanePitch / 2;
// Where the walls' faces stand in their models.
constexpr float kWallFaceInModel = kLaneSpacing / 2;

float slotX(int k) { return kLaneSpacing * static_cast<float>(k); }

// Each wall carries the racks of the lanes it looks across as far as the largest house
// reaches, so in a smaller house the last of them stand on the player's lane and beyond.
// A clip plane cuts them off there: the player's pins stand within 21 of the lane's
// centre, and the walls' own parts reach no further than 4.5 from their face, which is
// at least 33 out.
constexpr float kWallsReachAcross = 25;

void drawWall(Model& wall, float faceX, float facing)
{
    const GLdouble offThePlayersLane[4] = {-facing, 0, 0, -kWallsReachAcross};
    glClipPlane(GL_CLIP_PLANE0, offThePlayersLane);
    glEnable(GL_CLIP_PLANE0);
    MatrixScope scope;
    glTranslatef(faceX - facing * kWallFaceInModel, 0, 0);
    wall.draw();
    glDisable(GL_CLIP_PLANE0);
}

void drawLanes(const FrameView& view, Assets& assets)
{
    MatrixScope scope;
    glTranslatef(0, -0.25f, 0);
    const int n = view.houseSize;
    const float leftWallX = -slotX(n) - kLaneEdge, rightWallX = slotX(n) + kLanePitch + kLaneEdge;
    // The walls first: the depth test then drops the parts of the outer slots behind them.
    drawWall(assets.laneLeftWallModel, leftWallX, 1);
    drawWall(assets.laneRightWallModel, rightWallX, -1);
    // The player's slot and its neighbours nearest first, all in one draw: each of the
    // lane's materials is set once for the whole row.
    std::vector<Vec3f> slots{{0, 0, 0}};
    for (int k = 1; k <= n; ++k) {
        slots.push_back({-slotX(k), 0, 0});
        slots.push_back({slotX(k), 0, 0});
    }
    assets.laneModel.drawCopies(slots);
    drawNeighbourBallReturns(view, assets, std::span(slots).subspan(1));
    // The right half of the last lane on the right is the next slot's left edge; the
    // rest of that slot stands behind the wall.
    const GLdouble insideTheWall[4] = {-1, 0, 0, rightWallX};
    glClipPlane(GL_CLIP_PLANE0, insideTheWall);
    glEnable(GL_CLIP_PLANE0);
    MatrixScope beyond;
    glTranslatef(slotX(n + 1), 0, 0);
    assets.laneModel.draw();
    glDisable(GL_CLIP_PLANE0);
}

void drawBowlerShadow(const FrameView& view, Assets& assets, Model& bowler)
{
    MatrixScope shadow;
    switch (view.shadowMode) {
    case 1:
        glScalef(1, 0, 1);
        glRotatef(180, 0, 1, 0);
        bowler.draw(DrawMode::Black);
        break;
    case 2:
        glScalef(2.5f, 0, 2.5f);
        assets.ballShadowAlphaModel.draw();
        break;
    case 3:
        glScalef(2.5f, 0, 2.5f);
        assets.ballShadowModel.draw();
        break;
    default:
        break;
    }
}

bool shadowDrawnWithDepth(const FrameView& view) { return view.shadowMode != 2 && view.shadowMode != 3; }

void drawPosedBowler(const FrameView& view, Assets& assets, Model& bowler)
{
    MatrixScope scope;
    glTranslatef(view.bowlerX, 0, view.bowlerZ);
    drawBowlerShadow(view, assets, bowler);
    glRotatef(180, 0, 1, 0);
    bowler.draw();
}

// While the camera passes through his reach he is drawn after the rest of the scene,
// at the frame's alpha, so the lane shows through him. His body goes into the depth
// buffer first, so only its nearest surface is blended, once: no arm seen through his
// chest. The flat shadow's overlapping triangles lie in one plane; a strict depth test
// keeps them from darkening twice.
void drawFadedBowler(const FrameView& view, Assets& assets, Model& bowler)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, view.bowlerAlpha);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    MatrixScope scope;
    glTranslatef(view.bowlerX, 0, view.bowlerZ);
    glDepthFunc(GL_LESS);
    drawBowlerShadow(view, assets, bowler);
    glDepthFunc(GL_LEQUAL);
    glRotatef(180, 0, 1, 0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    bowler.draw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bowler.draw();
    glPopAttrib();
}

// Which model, and whether the reaction's cue can be taken from it: a faded-out
// reaction is still the one playing.
Model* bowlerToDraw(const FrameView& view, Assets& assets, FrameResults& results)
{
    const BowlerShown shown = bowlerModelShown(bowlerSceneOf(view));
    results.reactionModelDrawn = isReaction(shown);
    return bowlerModelFor(shown, assets);
}

void drawRollingBall(const FrameView& view, Assets& assets)
{
    const BallState& ball = view.ball;
    if (view.ballInHand != 0 || ball.ballPresent != 1) return;
    const bool inGutter = (ball.gutterSide == 1 || ball.gutterSide == 2) && ball.ballReturnProgress <= BallIntoPit;
    if (!inGutter) {
        drawBall(view, assets, ball.ballX, ball.ballY, ball.ballZ, ball.ballLift);
        return;
    }
    const int k = std::clamp(static_cast<int>(ball.gutterPosition), 0, static_cast<int>(view.gutterPath.size()) - 1);
    const GutterStep& g = view.gutterPath[k];
    const double lateral = ball.gutterSide == 1 ? -g.lateral : g.lateral;
    {
        MatrixScope scope;
        glTranslated(ball.ballX + lateral, ball.ballY + g.height - 4, ball.ballZ);
        {
            MatrixScope roll;
            applyRotation(ball.ballOrientation);
            assets.ballModel.draw();
        }
        glRotatef(ball.ballX, 0, 0, 1);
        assets.ballShineModel.draw(DrawMode::Additive);
    }
    MatrixScope shadow;
    glTranslatef(ball.gutterSide == 1 ? 25.5f : -25.5f, ball.ballY - 4, ball.ballZ);
    assets.gutterShadowModel.draw();
}

// The lit board under the ball while lining up: from the bowler's toes to the foul
// line, then fading out towards the arrows. A faint pass without depth shows it through
// the bowler, who otherwise hides most of it; a full pass over it where it is in view.
constexpr Colour kBoardGlow{1.0f, 0.82f, 0.25f, 1.0f};

void boardStripe(float x, float halfWidth, float alpha)
{
    constexpr float kToesZ = 912, kLineZ = 741, kFadedZ = 600, kY = 0.06f;
    glBegin(GL_QUADS);
    glColor4f(kBoardGlow.r, kBoardGlow.g, kBoardGlow.b, alpha);
    glVertex3f(x - halfWidth, kY, kToesZ);
    glVertex3f(x + halfWidth, kY, kToesZ);
    glVertex3f(x + halfWidth, kY, kLineZ);
    glVertex3f(x - halfWidth, kY, kLineZ);
    glVertex3f(x - halfWidth, kY, kLineZ);
    glVertex3f(x + halfWidth, kY, kLineZ);
    glColor4f(kBoardGlow.r, kBoardGlow.g, kBoardGlow.b, 0);
    glVertex3f(x + halfWidth, kY, kFadedZ);
    glVertex3f(x - halfWidth, kY, kFadedZ);
    glEnd();
}

void drawBoardMarker(const FrameView& view)
{
    if (view.ballBoard <= 0 || view.throwPhase != ThrowPositioning) return;
    FlatColourScope flat;
    const float x = view.ballBoardX;
    boardStripe(x, 1.5f * kLaneBoardWidth, 0.12f);
    boardStripe(x, 0.5f * kLaneBoardWidth, 0.35f);
    glEnable(GL_DEPTH_TEST);
    boardStripe(x, 1.5f * kLaneBoardWidth, 0.3f);
    boardStripe(x, 0.5f * kLaneBoardWidth, 0.9f);
}

// Window pixels for as long as it lives: x right and y up from the viewport's corner.
struct PixelScope {
    PixelScope()
    {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        height = static_cast<float>(viewport[3]);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    ~PixelScope()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    PixelScope(const PixelScope&) = delete;
    PixelScope& operator=(const PixelScope&) = delete;
    float height = 0;
};

struct WindowPoint {
    float x = 0, y = 0;
    bool inView = false;
};

WindowPoint projectToWindow(float x, float y, float z)
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return {};
    return {static_cast<float>(wx), static_cast<float>(wy), wz > 0 && wz < 1};
}

void ellipseBand(float cx, float cy, float rx, float ry, float width, const Colour& c)
{
    constexpr int kSides = 40;
    colour(c);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= kSides; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / kSides;
        const float ca = std::cos(a), sa = std::sin(a);
        glVertex2f(cx + (rx + width) * ca, cy + (ry + width) * sa);
        glVertex2f(cx + rx * ca, cy + ry * sa);
    }
    glEnd();
}

// Round the target's spot, a ring the shape of a circle on the lane, sized by the
// window's height so it reads the same at any resolution; the standing target model
// points down into it. The ring's middle stays open on the spot.
constexpr Colour kTargetGold{1.0f, 0.8f, 0.16f, 1.0f};
constexpr Colour kTargetEdge{0.1f, 0.05f, 0.0f, 0.9f};

void drawTargetMarker(const FrameView& view)
{
    const WindowPoint at = projectToWindow(view.aimX, 0.1f, view.aimZ);
    if (!at.inView) return;
    FlatColourScope flat;
    PixelScope pixels;
    const float h = pixels.height;
    const float rx = 0.046f * h, ry = 0.017f * h, band = 0.007f * h, edge = 0.0035f * h;
    ellipseBand(at.x, at.y, rx - edge, ry - edge, band + 2 * edge, kTargetEdge);
    ellipseBand(at.x, at.y, rx, ry, band, kTargetGold);
}

void drawAimingAids(const FrameView& view, Assets& assets)
{
    if (view.throwPhase == ThrowPositioning) return;
    const float ballX = view.ball.ballX;
    {
        MatrixScope scope;
        glTranslatef(view.aimX, 0.1f, view.aimZ);
        assets.arrowModel.draw();
    }
    drawBall(view, assets, ballX, view.ball.ballY, 741, 0);
    if (view.throwPhase == ThrowAiming) {
        const float dx = ballX - view.aimX;
        const float dz = 741 - view.aimZ;
        MatrixScope scope;
        glTranslatef(ballX, 0.1f, 741);
        for (int i = 0; i < 10; ++i) {
            assets.goldDotsModel.draw();
            glTranslatef(-dx / 10, 0, -dz / 10);
        }
        return;
    }
    // The angle the throw will take, refreshed from the ball's position as the frame was copied.
    const double aimAngle = view.aimAngle;
    const double spinAngle = view.throwPhase == ThrowSpin ? view.spin * 0.33333334f : 0.0f;
    MatrixScope scope;
    glTranslatef(ballX, 0.1f, 741);
    glRotated(aimAngle, 0, 1, 0);
    glTranslatef(0, 0, -20);
    {
        MatrixScope sides;
        glScalef(1, 1, 18);
        assets.powerSidesModel.draw();
    }
    {
        MatrixScope meter;
        glScalef(1, 1, view.power * 18);
        assets.powerMeterModel.draw();
    }
    {
        MatrixScope arrow;
        glTranslatef(0, 0, -18);
        assets.arrowBaseModel.draw();
        Model* segments[3] = {&assets.arrowMidModel, &assets.arrowMidModel, &assets.arrowHeadModel};
        for (Model* segment : segments) {
            glTranslatef(0, 0, -2.5f);
            glRotated(spinAngle, 0, 1, 0);
            segment->draw();
        }
    }
    assets.powerBaseModel.draw();
}
} // namespace

void drawBall(const FrameView& view, Assets& assets, float x, float y, float z, float lift)
{
    MatrixScope scope;
    glTranslatef(x, y + lift, z);
    {
        MatrixScope shadow;
        glTranslatef(0, -4 - lift, 0);
        if (view.shiftHeld == 1) glTranslatef(0, 0.1f, 0);
        if (view.ball.ballReturnProgress == BallOnLane) {
            if (view.shadowMode == 1 || view.shadowMode == 3) assets.ballShadowModel.draw();
            if (view.shadowMode == 2) assets.ballShadowAlphaModel.draw();
        }
    }
    {
        MatrixScope roll;
        applyRotation(view.ball.ballOrientation);
        assets.ballModel.draw();
    }
    MatrixScope shine;
    glRotatef(45 - view.cameraPitch, 1, 0, 0);
    glRotatef(x * 0.5f, 0, 0, 1);
    assets.ballShineModel.draw(DrawMode::Additive);
}

void loadSceneEye(const FrameView& view)
{
    glLoadIdentity();
    gluLookAt(view.cameraX, kEyeHeight, kEyeDistance, view.cameraX, kEyeHeight, 0, 0, 1, 0);
}

void turnToSceneFrame(const FrameView& view)
{
    glRotatef(view.cameraPitch, 1, 0, 0);
    const SceneOffset offset = sceneOffset(view.cameraY, view.cameraZ, view.throwPhase);
    glTranslatef(0, offset.y, offset.z);
}

std::vector<ScenePoint> returnWheelCentres(const FrameView& view)
{
    if (!nearBowler(view)) return {};
    std::vector<ScenePoint> centres{{34.6f, 10.75f, 866.5f}};
    for (int k = 1; k <= view.houseSize; ++k) {
        for (float side : {-1.0f, 1.0f}) centres.push_back({34.6f + side * kLaneSpacing * static_cast<float>(k), 10.5f, 866.5f});
    }
    return centres;
}

void drawGameScene(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results)
{
    own.pinSnapshot = view.pins;
    loadSceneEye(view);
    MatrixScope scene;
    turnToSceneFrame(view);
    Model* bowler = bowlerToDraw(view, assets, results);
    const bool faded = view.bowlerAlpha < 1;
    // The bowler, the nearest and largest of the opaque models, goes first, so the
    // depth test throws away the lane behind him before it is shaded. Not with a
    // masked shadow: that is blended without depth and must lie on the lane under him.
    const bool bowlerFirst = bowler != nullptr && !faded && shadowDrawnWithDepth(view);
    if (bowlerFirst) drawPosedBowler(view, assets, *bowler);
    drawPins(view, assets, own);
    if (view.showCollisionSpheres == 1) drawCollisionSpheres(assets, own);
    drawPinShadows(assets, own);
    drawPinsetterAndSweeper(view, assets);
    drawBowlerEnd(view, assets);
    drawLanes(view, assets);
    if (bowler != nullptr && !faded && !bowlerFirst) drawPosedBowler(view, assets, *bowler);
    drawRollingBall(view, assets);
    drawBoardMarker(view);
    drawAimingAids(view, assets);
    if (bowler != nullptr && faded && view.bowlerAlpha > 0) drawFadedBowler(view, assets, *bowler);
    // Last, so the ball and the meters never cover it.
    if (view.throwPhase != ThrowPositioning) drawTargetMarker(view);
}
