/*
 * Draws one named still of the title pages or the in-game HUD and saves it as a PNG. A table pairs
 * each name with a function that edits a FrameView, so a still is plain data handed to renderFrame
 * and no game loop runs. drawInterfaceScene loads the models, opens the canvas, takes a view from
 * a prepared lane, lets the scene adjust it, renders once and reads the pixels back. Textures are
 * loaded after the canvas is open because they need its OpenGL context. It returns 0 for success,
 * 1 for a window or file failure and 2 for an unknown name.
 */
#include "interface_scenes.h"

#include "png.h"

#include "audio/audio.h"
#include "headless/headless_lane.h"
#include "models/gl_canvas.h"
#include "physics/quaternion.h"
#include "game/frame_view.h"
#include "render/render.h"
#include "game/assets.h"
#include "render/asset_textures.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <iostream>

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.1415927f;
const std::array<float, 4> kMenuHidden{11.425f, 14.025f, 16.375f, 18.575f};

// Marks hold two entries a frame and three in the last: 10 is a strike with -1 as the blank after
// it, 11 a spare and 12 a miss. splitAt indexes marks, not frames, and a negative value leaves
// every split flag clear.
ScoreSheetView sheet(std::array<int16_t, 21> marks, std::array<int16_t, 10> totals, int splitAt = -1)
{
    ScoreSheetView s;
    s.marks = marks;
    s.totals = totals;
    s.splits.fill(0);
    if (splitAt >= 0) s.splits[static_cast<size_t>(splitAt)] = 1;
    return s;
}

// Strikes, spares, a split (8 with the split ring), a miss and three-digit totals.
ScoreSheetView sampleGame()
{
    // Nothing computes the totals, so they must be kept in step with the marks: frame one is 10 +
    // 7 + 3 = 20, frame two adds 10 + 8 for 38, frame three only 8 for 46. Index 4 is the first
    // ball of frame three, the 8 with the split.
    return sheet({10, -1, 7, 11, 8, 12, 10, -1, 10, -1, 9, 11, 12, 9, 10, -1, 7, 2, 10, 10, 8},
                 {20, 38, 46, 75, 95, 105, 114, 133, 142, 170}, 4);
}

// Five games in falling order: 300, 190, 170, 150 and 81. The third is sampleGame, the row
// highScoresView marks as new with index 2.
std::array<ScoreSheetView, 5> highScoreTable()
{
    std::array<int16_t, 21> perfect{}, spares{}, open{};
    std::array<int16_t, 10> perfectTotals{}, spareTotals{}, openTotals{};
    for (int f = 0; f < 10; ++f) {
        perfect[2 * f] = 10, perfect[2 * f + 1] = -1;
        spares[2 * f] = 9, spares[2 * f + 1] = 11;
        open[2 * f] = 7, open[2 * f + 1] = 2;
        perfectTotals[f] = static_cast<int16_t>(30 * (f + 1));
        spareTotals[f] = static_cast<int16_t>(19 * (f + 1));
        openTotals[f] = static_cast<int16_t>(9 * (f + 1));
    }
    perfect[19] = 10, perfect[20] = 10;
    spares[20] = 9;
    // Two misses in the last frame add nothing, so the total stays at the 9 x 9 = 81 of frame nine
    // instead of the loop's 90.
    open[18] = 12, open[19] = 12, open[20] = -1;
    openTotals[9] = 81;
    return {sheet(perfect, perfectTotals), sheet(spares, spareTotals), sampleGame(),
            sheet({9, 11, 10, -1, 8, 1, 10, -1, 7, 11, 6, 3, 9, 12, 10, -1, 8, 11, 9, 0, -1},
                  {20, 39, 48, 68, 84, 93, 102, 122, 141, 150}, 8),
            sheet(open, openTotals)};
}

FrameView titleView()
{
    FrameView view;
    view.titlePinAngle = 40;
    view.titleScroll = 5;
    view.titleWobblePhase = 0.6f;
    return view;
}

// The main menu with the cursor on Play, grown as the hover makes it.
FrameView menuView()
{
    FrameView view = titleView();
    // The angle 0.05 * pi * 5.425 is about 0.85 rad and the sine of its complement is its cosine,
    // so this is a point on an ellipse about (14, -8.5), shifted by (1.8, -1.6): roughly (-1.3,
    // 1.2).
    view.cursorX = 14 - 26 * std::sin(0.05f * kPi * (10 - 5.425f)) + 1.8f;
    view.cursorY = 15 * std::sin(0.05f * kPi * 5.425f) - 8.5f - 1.6f;
    view.menuGrow[0] = 1;
    return view;
}

FrameView ballPageView()
{
    FrameView view = titleView();
    view.ballPageOpen = 1;
    view.menuArc = kMenuHidden;
    // The 1 in third place belongs to the button beside the cursor, which stands at (2.6, -7.4);
    // optionsView does the same with houseSizeButton.
    view.playButton = {1, -6, 1};
    view.backButton = {6, -6, 0};
    view.leftArrowButton = {-3, 0.5f, 0};
    view.rightArrowButton = {10, 0.5f, 0};
    view.ballPreview = {5, -1, 0};
    view.selectBallLabel = {1, 4.5f, 0};
    view.ball.ballOrientation = fromEuler(20, 0, 30);
    view.cursorX = 2.6f;
    view.cursorY = -7.4f;
    return view;
}

FrameView optionsView()
{
    FrameView view = titleView();
    view.optionsOpen = 1;
    view.menuArc = kMenuHidden;
    view.backButton = {10, -6.75f, 0};
    view.houseSizeButton = {10, -2.75f, 1};
    view.musicVolumeButton = {10, 1.25f, 0};
    view.houseSize = 2;
    view.musicVolume = 3;
    view.cursorX = 11.4f;
    view.cursorY = -4.2f;
    return view;
}

FrameView highScoresView()
{
    FrameView view = titleView();
    view.highScoresOpen = 1;
    view.menuArc = kMenuHidden;
    view.backButton = {10, -6.75f, 0};
    view.highScoresTitle = {3, 5, 0};
    for (int r = 0; r < 5; ++r) {
        view.highScoreRowX[static_cast<size_t>(r)] = 0;
        view.highScoreRowY[static_cast<size_t>(r)] = 3.5f - 2.0f * static_cast<float>(r);
    }
    view.highScores = highScoreTable();
    view.newHighScoreIndex = 2;
    view.cursorX = -6;
    view.cursorY = -8;
    return view;
}

struct Scene {
    std::string name;
    bool game; // drawn over the lane, from the bowler's camera
    // A plain function pointer, so the lambdas in the table can't capture anything. It runs last
    // before rendering, so its values win.
    void (*adjust)(FrameView&);
};

void hint(FrameView& view, int16_t state)
{
    view.hintState = state;
    view.hintClickPhase = 1.2f;
    view.hintSwayPhase = state == 2 ? 1.0f : 7.0f;
}

const std::vector<Scene>& scenes()
{
    // The title scenes assign the whole view and so drop everything set before, while the game
    // scenes change single fields of the prepared one. Overrides have to follow the hint call, as
    // in hint2-click, since hint sets both phases.
    static const std::vector<Scene> list{
        {"menu", false, [](FrameView& v) { v = menuView(); }},
        {"ball-page", false, [](FrameView& v) { v = ballPageView(); }},
        {"options", false, [](FrameView& v) { v = optionsView(); }},
        {"high-scores", false, [](FrameView& v) { v = highScoresView(); }},
        {"hud", true, [](FrameView& v) { hint(v, 1); }},
        {"hint1", true, [](FrameView& v) { hint(v, 1); }},
        {"hint2", true, [](FrameView& v) { hint(v, 2); }},
        {"hint2-click", true, [](FrameView& v) { hint(v, 2), v.hintSwayPhase = 7, v.hintClickPhase = 0.1f; }},
        {"hint3", true, [](FrameView& v) { hint(v, 3), v.throwPhase = 1; }},
        {"hint4", true, [](FrameView& v) { hint(v, 4), v.throwPhase = 2, v.power = 0.6f; }},
        {"hint5", true, [](FrameView& v) { hint(v, 5), v.throwPhase = 3, v.power = 0.8f, v.spin = 40; }},
        {"game-over", true, [](FrameView& v) { v.gameComplete = 1, v.hintState = 0; }},
        {"sheets", true, [](FrameView& v) { v.hintState = 0; }},
    };
    return list;
}

} // namespace

std::vector<std::string> interfaceSceneNames()
{
    std::vector<std::string> names;
    for (const Scene& s : scenes()) names.push_back(s.name);
    return names;
}

int drawInterfaceScene(const std::string& name, const fs::path& gameFolder, const std::string& out, int width,
                       int height)
{
    const Scene* scene = nullptr;
    for (const Scene& s : scenes())
        if (s.name == name) scene = &s;
    if (!scene) return 2;
    SilentAudio audio;
    HeadlessLane lane(audio);
    int16_t ballChoice = 0;
    loadAssetModels(lane.assets(), ballChoice, reportToStandardError, gameFolder);
    GlCanvas canvas(width, height, "kegrush-modelview");
    if (!canvas.ok()) {
        std::cerr << "No OpenGL window: " << canvas.error() << "\n";
        return 1;
    }
    initRenderState();
    resizeViewport(width, height);
    loadAllTextures(lane.assets(), gameFolder);
    lane.prepare(ThrowInputs{});
    RendererState own;
    FrameView view = takeFrameView(lane.state());
    view.fadeAlpha = 0;
    if (scene->game) {
        // Between deliveries: the sheet slid in, the ball on the return.
        view.onTitle = 0;
        view.scoreboardSlide = 0;
        view.scoreSheet = sampleGame();
        view.ballInHand = 0;
        view.ballReturnStage = 3;
    }
    scene->adjust(view);
    FrameResults results;
    renderFrame(view, lane.assets(), own, results);
    if (name == "sheets") {
        // The gold board of a new high score under the plain one, at the HUD's size.
        glLoadIdentity();
        // The eye shares its x with the board's anchor, so the board keeps its place on screen
        // whatever cameraX is.
        gluLookAt(view.cameraX, 25, 90, view.cameraX, 25, 0, 0, 1, 0);
        drawScoreSheet(lane.assets(), view.cameraX - 48.5f, 52, 0, 0.5f, true, view.scoreSheet);
    }
    if (!writePng(out, width, height, canvas.readPixels())) {
        std::cerr << "Couldn't write " << out << "\n";
        return 1;
    }
    return 0;
}
