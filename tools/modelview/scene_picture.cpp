/*
 * Renders a named scene, which may consist of several tiles, into one canvas and saves it as a
 * PNG. FrameScenes supplies the views and the models; drawScenePicture looks the name up before
 * opening a window, loads the textures once the canvas exists and has drawTiles paint each view
 * into its own rectangle. An unknown name returns 2, a window or file failure 1.
 */
#include "scene_picture.h"

#include "png.h"

#include "game/assets.h"
#include "game/frame_view.h"
#include "headless/frame_scenes.h"
#include "models/gl_canvas.h"
#include "render/asset_textures.h"
#include "render/render.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {
// The gold board of a new high score under the plain one, at the HUD's size.
void drawGoldSheetBelow(const FrameView& view, Assets& assets)
{
    glLoadIdentity();
    gluLookAt(view.cameraX, 25, 90, view.cameraX, 25, 0, 0, 1, 0);
    drawScoreSheet(assets, view.cameraX - 48.5f, 52, 0, 0.5f, true, view.scoreSheet);
}

// Each tile gets its own part of the picture, its own projection and a clear of only
// that part.
void drawTiles(FrameScenes& scenes, const ViewerScene& scene, int width, int height)
{
    // Rows are rounded up, so 5 tiles in 3 columns take 2 rows. There must be at least one tile,
    // as height is divided by rows.
    const int count = static_cast<int>(scene.tiles.size());
    const int columns = std::max(1, scene.columns);
    const int rows = (count + columns - 1) / columns;
    const int tileWidth = width / columns;
    const int tileHeight = height / rows;
    // Clears the whole canvas while the scissor is still off, including any strip the integer
    // division leaves over: 1000 pixels in 3 columns leave 1.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    RendererState own;
    for (int i = 0; i < count; ++i) {
        const SceneTile& tile = scene.tiles[static_cast<size_t>(i)];
        const int x0 = i % columns * tileWidth;
        const int y0 = (rows - 1 - i / columns) * tileHeight; // the first row on top
        resizeViewport(tileWidth, tileHeight);
        // resizeViewport prepares the view for the tile's size; this call then moves it to the
        // tile's corner and has to come second.
        glViewport(x0, y0, tileWidth, tileHeight);
        glScissor(x0, y0, tileWidth, tileHeight);
        scenes.poseBowler(tile);
        FrameResults results;
        renderFrame(tile.view, scenes.assets(), own, results);
        if (scene.goldSheetBelow) drawGoldSheetBelow(tile.view, scenes.assets());
    }
    glDisable(GL_SCISSOR_TEST);
}
} // namespace

int drawScenePicture(const std::string& name, const std::filesystem::path& gameFolder, const std::string& out,
                     int width, int height)
{
    FrameScenes scenes(gameFolder.string());
    std::optional<ViewerScene> scene = scenes.viewerScene(name);
    if (!scene) {
        std::cerr << "No scene called " << name << "\n";
        return 2;
    }
    GlCanvas canvas(width, height, "kegrush-modelview");
    if (!canvas.ok()) {
        std::cerr << "No OpenGL window: " << canvas.error() << "\n";
        return 1;
    }
    initRenderState();
    loadAllTextures(scenes.assets(), scenes.folder());
    drawTiles(scenes, *scene, width, height);
    if (!writePng(out, width, height, canvas.readPixels())) {
        std::cerr << "Couldn't write " << out << "\n";
        return 1;
    }
    return 0;
}
