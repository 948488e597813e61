// The renderer in a real OpenGL context under Xvfb, with flat models built in code:
// each check projects a point of the scene to the window and reads its pixel.
#include "audio/audio.h"
#include "audio/sound_ids.h"
#include "flat_models.h"
#include "game/assets.h"
#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/throw.h"
#include "models/gl_canvas.h"
#include "render/render.h"
#include "shell/frame_cycle.h"
#include "shell/window.h"
#include "support/recording_audio.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr Rgb kRed{1, 0, 0};
constexpr Rgb kGreen{0, 1, 0};
constexpr Rgb kBlue{0, 0, 1};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kGrey{0.5f, 0.5f, 0.5f};

GlCanvas& canvas()
{
    static GlCanvas instance(kWidth, kHeight, "render_gl_tests");
    return instance;
}

struct Pixel {
    int r, g, b;
};

class RenderGl : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas().ok()) << canvas().error();
        initRenderState();
        resizeViewport(kWidth, kHeight);
        assets = std::make_unique<Assets>();
    }

    // Window position of a point under the current matrices, top row 0.
    static std::array<int, 2> project(double x, double y, double z)
    {
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx, wy, wz;
        gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
        return {static_cast<int>(std::lround(wx)), kHeight - 1 - static_cast<int>(std::lround(wy))};
    }

    // The scene's transform for a view, as the game frame sets it up.
    static void loadSceneMatrix(const FrameView& view)
    {
        glLoadIdentity();
        gluLookAt(view.cameraX, 25, 90, view.cameraX, 25, 0, 0, 1, 0);
        glRotatef(view.cameraPitch, 1, 0, 0);
        if (view.throwPhase == 0) {
            glTranslatef(0, view.cameraY, view.cameraZ);
        } else {
            glTranslatef(0, 20, view.cameraZ + 240);
        }
    }

    static void loadTitleMatrix()
    {
        glLoadIdentity();
        gluLookAt(0, 0, 25, 0, 0, 0, 0, 1, 0);
    }

    void render(const FrameView& view)
    {
        results = FrameResults{};
        renderFrame(view, *assets, own, results);
        pixels = canvas().readPixels();
    }

    Pixel at(std::array<int, 2> p) const
    {
        EXPECT_TRUE(p[0] >= 0 && p[0] < kWidth && p[1] >= 0 && p[1] < kHeight) << p[0] << "," << p[1];
        const size_t i = (static_cast<size_t>(std::clamp(p[1], 0, kHeight - 1)) * kWidth +
                          static_cast<size_t>(std::clamp(p[0], 0, kWidth - 1))) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    static bool is(Pixel p, const Rgb& colour)
    {
        auto near = [](int value, float c) { return std::abs(value - static_cast<int>(c * 255)) <= 3; };
        return near(p.r, colour[0]) && near(p.g, colour[1]) && near(p.b, colour[2]);
    }

    std::unique_ptr<Assets> assets;
    RendererState own;
    FrameResults results;
    std::vector<uint8_t> pixels;
};

FrameView gameView()
{
    FrameView view;
    view.onTitle = 0;
    view.scoreSheet.totals.fill(-1);
    view.scoreSheet.marks.fill(-1);
    view.scoreSheet.splits.fill(-1);
    view.scoreboardSlide = 100;
    return view;
}

ScoreSheetView sheetWithTotals(std::array<int16_t, 10> totals)
{
    ScoreSheetView sheet;
    sheet.totals = totals;
    sheet.marks.fill(-1);
    sheet.splits.fill(-1);
    return sheet;
}
} // namespace

// Totals are right-aligned in three places, leading zeros left out; -1 shows nothing.
TEST_F(RenderGl, ScoreSheetTotalsShowTheirSignificantDigits)
{
    const Rgb digitColours[10] = {{1, 0, 0},     {0, 1, 0}, {0, 0, 1},   {1, 1, 0},     {1, 0, 1},
                                  {0, 1, 1},     {1, 1, 1}, {1, 0.5f, 0}, {0.5f, 0, 1}, {0, 0.5f, 1}};
    for (int d = 0; d < 10; ++d) makeUpright(assets->numberModels[d], 0, 0, 2, 2, digitColours[d]);
    const ScoreSheetView sheet = sheetWithTotals({7, 45, 105, 300, 0, -1, -1, -1, -1, 300});
    constexpr float kScale = 0.1f, kLeft = -7.5f;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadTitleMatrix();
    drawScoreSheet(*assets, kLeft, 0, 0, kScale, false, sheet);
    pixels = canvas().readPixels();

    auto slot = [&](int frame, int place) {
        const float x = 2.25f + 14.0f * static_cast<float>(frame) + (frame == 9 ? 7.0f : 0.0f) + 3.75f * static_cast<float>(place) + 1;
        return at(project(kLeft + x * kScale, -8 * kScale, 0));
    };
    const Rgb black{0, 0, 0};
    const struct {
        int frame;
        std::array<int, 3> digits; // -1: empty place
    } cases[] = {{0, {-1, -1, 7}}, {1, {-1, 4, 5}}, {2, {1, 0, 5}}, {3, {3, 0, 0}},
                 {4, {-1, -1, 0}}, {5, {-1, -1, -1}}, {9, {3, 0, 0}}};
    for (const auto& c : cases) {
        for (int place = 0; place < 3; ++place) {
            const int d = c.digits[place];
            EXPECT_TRUE(is(slot(c.frame, place), d < 0 ? black : digitColours[d]))
                << "frame " << c.frame << " place " << place;
        }
    }
}

// Marks go to their delivery's box, the split ring over a split mark only.
TEST_F(RenderGl, ScoreSheetMarksAndSplitRing)
{
    makeUpright(assets->numberModels[10], 0, 0, 2, 2, kRed);
    makeUpright(assets->numberModels[8], 0, 0, 2, 2, kGreen);
    makeUpright(assets->numberModels[13], 0.5f, 0.5f, 1.5f, 1.5f, kBlue, 0.01f);
    ScoreSheetView sheet = sheetWithTotals({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    sheet.marks[0] = 10; // strike in frame 1
    sheet.marks[2] = 8;  // 8 with a split in frame 2
    sheet.splits[2] = 1;
    sheet.marks[20] = 10; // the tenth frame's third ball
    constexpr float kScale = 0.1f, kLeft = -7.5f;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadTitleMatrix();
    drawScoreSheet(*assets, kLeft, 0, 0, kScale, false, sheet);
    pixels = canvas().readPixels();
    auto box = [&](float x, float inside) { return at(project(kLeft + (2.7f + x + inside) * kScale, (-2.2f + inside) * kScale, 0)); };

    EXPECT_TRUE(is(box(0, 0.25f), kRed));
    EXPECT_TRUE(is(box(13.975f, 0.25f), kGreen));
    EXPECT_TRUE(is(box(13.975f, 1), kBlue));
    EXPECT_TRUE(is(box(0, 1), kRed)); // no ring over the strike
    EXPECT_TRUE(is(box(10 * 13.975f, 0.25f), kRed));
}

TEST_F(RenderGl, FadeMultipliesThePictureByOneMinusAlpha)
{
    makeUpright(assets->titleScreenOverlayModel, -30, -30, 30, 30, kWhite);
    FrameView view;
    render(view);
    const std::array<int, 2> centre{kWidth / 2, kHeight / 2};
    EXPECT_TRUE(is(at(centre), kWhite));

    drawFade(0.5f);
    pixels = canvas().readPixels();
    EXPECT_NEAR(at(centre).r, 128, 3);
    EXPECT_TRUE(is(at({5, 5}), {0.5f, 0.5f, 0.5f}));

    render(view);
    drawFade(1);
    pixels = canvas().readPixels();
    EXPECT_TRUE(is(at(centre), {0, 0, 0}));
}

// The house ends on the left at the capping of the last slot's own lane (x = -132n - 33)
// and on the right at that of the lane beside it (132n + 99); slots stand 132 apart, one
// more on the right for that lane's far half, cut off at the wall. What the walls carry
// across the house stops short of the player's lane: here floors from each wall's face
// reaching past it.
TEST_F(RenderGl, HouseSizePlacesLanesAndWalls)
{
    makeFloor(assets->laneModel, -60, 0, 60, 500, kGrey);
    makeFloor(assets->laneLeftWallModel, 66, 550, 900, 900, kRed);     // its face at +66, the house to +x
    makeFloor(assets->laneRightWallModel, -900, 550, -66, 900, kGreen); // its face at -66, the house to -x
    FrameView view = gameView();
    view.cameraZ = -929;
    view.cameraY = -40; // high enough to see the neighbouring lanes' floor
    const Rgb kNothing{0, 0, 0};
    for (int16_t houseSize : {int16_t{0}, int16_t{1}}) {
        view.houseSize = houseSize;
        render(view);
        loadSceneMatrix(view);
        auto colourAt = [&](double x, double z) { return at(project(x, -0.25, z)); };
        for (int k = -1; k <= 2; ++k) {
            const bool slot = k >= -houseSize && k <= houseSize;
            EXPECT_TRUE(is(colourAt(132.0 * k, 300), slot ? kGrey : kNothing)) << houseSize << " slot " << k;
        }
        const double rightWall = 132.0 * houseSize + 99;
        EXPECT_TRUE(is(colourAt(rightWall - 10, 300), kGrey)) << houseSize;
        EXPECT_TRUE(is(colourAt(rightWall + 6, 300), kNothing)) << houseSize;
        if (houseSize != 0) continue;
        const struct {
            double x;
            Rgb colour;
        } across[] = {{-37, kNothing}, {-29, kRed}, {-22, kNothing}, {22, kNothing}, {29, kGreen}, {95, kGreen},
            {103, kNothing}};
        for (const auto& point : across) EXPECT_TRUE(is(colourAt(point.x, 700), point.colour)) << point.x;
    }
}

// A scene that repeats is drawn from the picture kept of it, and only while it repeats:
// a moved camera and a turned ball return wheel (which the kept picture is redrawn
// around) show exactly what a first frame of the new view shows.
TEST_F(RenderGl, AKeptStillSceneShowsWhatAFreshDrawShows)
{
    makeFloor(assets->laneModel, -60, 0, 60, 1000, kGrey);
    makeUpright(assets->ballReturnWheelModel, -3, -3, 3, 3, kRed);
    // Beside the wheel and reaching far above it: partly inside the strip that is
    // redrawn round the wheel, so it must be drawn there too.
    makeUpright(assets->redLightModels[0], -12, 8, -6, 40, kBlue);
    auto freshPicture = [&](const FrameView& view) {
        RendererState fresh;
        FrameResults ignored;
        renderFrame(view, *assets, fresh, ignored);
        return canvas().readPixels();
    };
    FrameView view = gameView();
    const std::vector<uint8_t> first = freshPicture(view);
    for (int i = 0; i < 3; ++i) render(view);
    EXPECT_TRUE(pixels == first) << "the kept picture differs from the drawn one";
    loadSceneMatrix(view);
    const std::array<int, 2> aboveWheelCentre = project(34.6, 13.25, 866.5);
    EXPECT_TRUE(is(at(aboveWheelCentre), kRed));

    struct Change {
        const char* what;
        void (*apply)(FrameView&);
    };
    const Change changes[] = {
        {"the wheel laid flat", [](FrameView& v) { v.returnWheelAngle = 90; }},
        {"the camera moved", [](FrameView& v) { v.cameraX = 14; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(view);
        render(view);
        EXPECT_TRUE(pixels == freshPicture(view));
        for (int i = 0; i < 3; ++i) render(view);
        EXPECT_TRUE(pixels == freshPicture(view));
    }
    loadSceneMatrix(view);
    EXPECT_FALSE(is(at(project(34.6, 13.25, 866.5)), kRed));

    // A model dressed anew between two games: the title in between lets the picture go.
    FrameView title;
    render(title);
    assets->laneModel.materials[0].emissive = {0, 0, 1, 1};
    for (int i = 0; i < 3; ++i) render(view);
    EXPECT_TRUE(pixels == freshPicture(view));
}

// The power meter grows along the aim from 20 in front of the ball at the line; in the
// spin phase the arrow bends by a third of the spin at each of its three joints.
TEST_F(RenderGl, PowerMeterAndBentSpinArrow)
{
    makeFloor(assets->powerMeterModel, -1, -1, 1, 0, kRed);
    makeFloor(assets->arrowHeadModel, -0.6f, -0.6f, 0.6f, 0.6f, kGreen, 0.05f);
    FrameView view = gameView();
    view.throwPhase = 2;
    view.ball.ballX = 0;
    view.aimX = 0;
    view.aimZ = 565;
    view.power = 1;
    view.cameraX = 0;
    render(view);
    loadSceneMatrix(view);
    EXPECT_TRUE(is(at(project(0, 0.1, 741 - 29)), kRed));
    EXPECT_TRUE(is(at(project(0, 0.15, 741 - 45.5)), kGreen));

    view.power = 0.2f;
    render(view);
    loadSceneMatrix(view);
    EXPECT_FALSE(is(at(project(0, 0.1, 741 - 29)), kRed));

    view.throwPhase = 3;
    view.spin = 90; // 30 degrees a joint
    render(view);
    const double s30 = std::sin(30 * M_PI / 180), c30 = std::cos(30 * M_PI / 180);
    const double headX = -2.5 * s30 - 2.5 * c30, headZ = -40.5 - 2.5 * c30 - 2.5 * s30;
    loadSceneMatrix(view);
    const auto head = project(headX, 0.15, 741 + headZ);
    EXPECT_TRUE(is(at(head), kGreen));
    EXPECT_FALSE(is(at(project(0, 0.15, 741 - 45.5)), kGreen));
}

// The HUD is drawn over the scene: while the meters run, the lane at the line is nearer
// the eye than the HUD's plane and must not hide the instruction hint.
TEST_F(RenderGl, HintsShowOverTheLaneWhileTheMetersRun)
{
    makeFloor(assets->laneModel, -60, 600, 60, 1000, kGrey);
    makeUpright(assets->mouseGraphicInstModels[2], 0, -3.25f, 3.25f, 0, kGreen);
    FrameView view = gameView();
    view.throwPhase = 1;
    view.hintState = 3;
    view.cameraX = 0;
    view.cameraZ = -944;
    render(view);
    glLoadIdentity();
    gluLookAt(0, 25, 90, 0, 25, 0, 0, 1, 0);
    const auto hint = project(32.5 + 4.875, 5 - 12 - 1, 0);
    EXPECT_TRUE(is(at(hint), kGreen));
}

// Passing the camera, the bowler is blended over the finished scene: the lane shows
// through him, only his nearest surface counts (not what lies behind it inside him),
// and a reaction faded out completely is still the one playing.
TEST_F(RenderGl, AFadedBowlerShowsTheLaneThroughHisNearestSurface)
{
    makeFloor(assets->laneModel, -60, 0, 60, 1000, kGrey);
    // Drawn turned about y: these face the camera. The blue lies behind the red.
    auto facingBack = [](Model& model, float z, const Rgb& colour) {
        addQuad(model, {{{6, 30, z}, {-6, 30, z}, {-6, 60, z}, {6, 60, z}}}, {0, 0, -1}, colour);
    };
    Model& bowler = assets->bowlerModel;
    facingBack(bowler, 5, kBlue);
    facingBack(bowler, -2, kRed);
    // The red quad's two triangles in a mesh of their own, in red.
    Material red = bowler.materials[0];
    red.emissive = {1, 0, 0, 1};
    bowler.materials.push_back(red);
    const std::vector<int32_t> both = bowler.meshes[0].triangleIndices;
    bowler.meshes[0].triangleIndices = {both[0], both[1]};
    bowler.meshes.push_back(Mesh{1, {both[2], both[3]}});
    FrameView view = gameView();
    view.cameraX = 0;
    view.cameraZ = -944;
    view.cameraY = -15;
    view.bowlerX = 0;
    view.bowlerZ = 929;
    const auto chest = [&] {
        loadSceneMatrix(view);
        return at(project(0, 50, 931));
    };
    render(view);
    EXPECT_TRUE(is(chest(), kRed));

    view.bowlerAlpha = 0.5f;
    render(view);
    const Pixel half = chest();
    EXPECT_NEAR(half.r, 191, 4) << "half his red over the grey lane";
    EXPECT_NEAR(half.g, 64, 4);
    EXPECT_NEAR(half.b, 64, 4) << "nothing of what lies behind his front";

    view.bowlerAlpha = 0;
    view.reactionState = 1;
    view.ballCleared = 1;
    render(view);
    EXPECT_TRUE(is(chest(), kGrey));
    EXPECT_TRUE(results.reactionModelDrawn);
}

// A pin out of play draws neither itself nor its red light.
TEST_F(RenderGl, PinsOutOfPlayAreNotDrawn)
{
    makeUpright(assets->pinModel, -2, 0, 2, 15, kWhite);
    FrameView view = gameView();
    view.cameraZ = -200; // at the pins, the bowler's end not drawn
    view.cameraY = -15;
    view.pins[0] = Pin{};
    view.pins[0].z = -2;
    view.pins[0].inPlay = 1;
    view.pins[1] = view.pins[0];
    view.pins[1].x = -6;
    view.pins[1].z = -10;
    view.pins[1].inPlay = 0;
    render(view);
    loadSceneMatrix(view);
    EXPECT_TRUE(is(at(project(0, 7.5, -2)), kWhite));
    EXPECT_FALSE(is(at(project(-6, 7.5, -10)), kWhite));
}

namespace {
// The whole frame of the main loop on a game state: the logic pass and the copy under
// the lock, the drawing, the write-back.
class FrameCycle : public RenderGl {
protected:
    void frame()
    {
        state->tick.fadeAlpha = 0;
        drawLockedFrame(lock, *state, *assets, audio, own, view);
        pixels = canvas().readPixels();
    }
    size_t sounds(int index) const
    {
        return audio.plays(index);
    }

    std::mutex lock;
    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    RecordingAudio audio;
    FrameView view;
};
} // namespace

// Opening a tune reads its file, which may take long (or, with a file that never
// answers, for ever): a new game's tunes open with the state lock free, so the tick
// goes on; the game's music still starts in that frame.
TEST_F(FrameCycle, ANewGamesTunesOpenWithTheStateLockFree)
{
    state->delivery.onTitle = 0;
    state->screen.ballTextureSwapPending = 1;
    state->music.musicFilePaths = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{".\\Tunes\\a.wma", ".\\Tunes\\b.wma", ".\\Tunes\\c.wma"});
    state->music.musicFileCount = 3;
    state->music.playlistSize = 3;
    state->music.trackUsed.assign(3, 0);
    // Each load asks another thread whether the state lock is free.
    int loadsWithTheLockFree = 0;
    int loadsWithTheLockHeld = 0;
    audio.onLoad = [&](const std::string&) {
        const bool free = std::async(std::launch::async, [this] {
                              if (!lock.try_lock()) return false;
                              lock.unlock();
                              return true;
                          }).get();
        ++(free ? loadsWithTheLockFree : loadsWithTheLockHeld);
    };
    frame();
    EXPECT_EQ(loadsWithTheLockFree, 3);
    EXPECT_EQ(loadsWithTheLockHeld, 0);
    EXPECT_EQ(state->screen.ballTextureSwapPending, 0);
    EXPECT_EQ(state->music.musicPlaying, 1);
}

// The hover test runs once a frame on the live title state: the hovered main button,
// its grow target, ButtonOver only when the hovered button changes; drawn where the
// menu places it.
TEST_F(FrameCycle, TitleFramesHoverTheMainButtonUnderTheCursor)
{
    makeUpright(assets->playButtonModel, 0, -3.25f, 3.25f, 0, kRed);
    state->delivery.onTitle = 1;
    state->title.menuArc = kMenuArcShown;
    const ButtonPosition play = mainButtonPosition(kMenuArcShown[MainPlay]);
    const ButtonPosition scores = mainButtonPosition(kMenuArcShown[MainHighScores]);

    state->controls.cursorX = play.x + 1;
    state->controls.cursorY = play.y - 1;
    frame();
    EXPECT_EQ(state->title.hoveredButton, MainPlay);
    EXPECT_EQ(state->title.menuGrowTarget, (std::array<float, 4>{1, 0, 0, 0}));
    ASSERT_EQ(sounds(SoundButtonOver), 1u);
    EXPECT_EQ(audio.played().back().volume, 50);
    loadTitleMatrix();
    EXPECT_TRUE(is(at(project(play.x + 0.2f, play.y - 0.2f, 0)), kRed));

    frame(); // still on Play
    EXPECT_EQ(sounds(SoundButtonOver), 1u);

    state->controls.cursorX = scores.x + 1;
    state->controls.cursorY = scores.y - 1;
    frame();
    EXPECT_EQ(state->title.hoveredButton, MainHighScores);
    EXPECT_EQ(sounds(SoundButtonOver), 2u);

    state->controls.cursorX = -13;
    state->controls.cursorY = 9;
    frame();
    EXPECT_EQ(state->title.hoveredButton, -1);
    EXPECT_EQ(state->title.menuGrowTarget, (std::array<float, 4>{}));
    EXPECT_EQ(sounds(SoundButtonOver), 2u);
}

// The options page's buttons are drawn where the menu slid them, and the one under the
// cursor gets the grow target.
TEST_F(FrameCycle, OptionsPageBackButtonHoveredAndDrawnAtItsPlace)
{
    makeUpright(assets->backButtonModel, 0, -3.25f, 3.25f, 0, kGreen);
    state->delivery.onTitle = 1;
    state->screen.optionsOpen = 1;
    openOptionsPage(*state);
    for (MenuButton* b : {&state->title.backButton, &state->title.houseSizeButton, &state->title.musicVolumeButton})
        b->x = b->shownX;
    const MenuButton& back = state->title.backButton;
    state->controls.cursorX = back.x + 1;
    state->controls.cursorY = back.y - 0.75f;
    frame();
    EXPECT_EQ(state->title.hoveredButton, OptionsBack);
    EXPECT_EQ(state->title.backButton.growTarget, 1);
    EXPECT_EQ(state->title.houseSizeButton.growTarget, 0);
    loadTitleMatrix();
    EXPECT_TRUE(is(at(project(back.x + 2.5f, back.y - 2.5f, 0)), kGreen));

    state->controls.cursorY = 0; // between house size and volume: 1.25 - 3.25 < 0 < 1.25
    frame();
    EXPECT_EQ(state->title.hoveredButton, OptionsMusicVolume);
    EXPECT_EQ(state->title.backButton.growTarget, 0);
    EXPECT_EQ(state->title.musicVolumeButton.growTarget, 1);
}

// While the power meter runs, each frame refreshes the aim angle from the ball's place
// before the copy, and the meter is drawn along it.
TEST_F(FrameCycle, PowerPhaseFramesRefreshTheAimAngleAndDrawAlongIt)
{
    makeFloor(assets->powerMeterModel, -1, -1, 1, 0, kRed);
    state->delivery.onTitle = 0;
    state->throwing.throwPhase = 2;
    state->throwing.power = 1;
    state->throwing.aimX = -20;
    state->throwing.aimZ = 565;
    state->lane.ball.ballX = 10;
    state->camera.cameraX = 0;
    state->camera.cameraZ = -929;
    state->cameraMotion.scoreboardSlide = 100;
    frame();
    const float angle = aimAngleFor(10, -20, 565);
    EXPECT_FLOAT_EQ(state->throwing.aimAngle, angle);
    loadSceneMatrix(view);
    const double a = angle / 57.29578;
    EXPECT_TRUE(is(at(project(10 - 29 * std::sin(a), 0.1, 741 - 29 * std::cos(a))), kRed));
}

// The voice line plays once, when the drawn reaction has reached its cue frame, and
// only while the reaction still waits for it.
TEST_F(FrameCycle, ReactionVoiceLinePlaysOnceAtItsCueFrame)
{
    state->delivery.onTitle = 0;
    state->camera.cameraZ = -929; // the bowler's end is drawn
    state->delivery.reactionState = 1;
    state->score.ballCleared = 1;
    state->delivery.gameComplete = 1;
    state->score.frameTotals[9] = 300;
    assets->bowlerExcitementModel.heldFrame = 19;
    frame();
    EXPECT_TRUE(audio.played().empty());
    EXPECT_EQ(state->delivery.reactionState, 1);

    assets->bowlerExcitementModel.heldFrame = 20;
    frame();
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].index, SoundEndgame0 + 3);
    EXPECT_EQ(audio.played()[0].volume, -1);
    EXPECT_EQ(state->delivery.reactionState, 2);
    frame();
    EXPECT_EQ(audio.played().size(), 1u);

    // Out of the bowler's view the reaction is not drawn and says nothing.
    state->delivery.reactionState = 1;
    state->camera.cameraZ = -300;
    frame();
    EXPECT_EQ(audio.played().size(), 1u);
}
