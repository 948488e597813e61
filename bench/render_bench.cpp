// Draws game frames of fixed situations in a real window and prints the milliseconds
// per frame: the bowler's view and the ball among scattering pins, at house sizes 0
// to 4. With --shots FOLDER it writes a picture of every screen instead (PPM), at the
// screens' own house size or the one --house N gives. --size W H draws a picture of
// another size: at 256 192, a sixteenth of the pixels, what is left is nearly all the
// driver's work for the vertices, which no smaller picture makes cheaper.
#include "game/frame_view.h"
#include "bench/scene_canvas.h"
#include "headless/frame_scenes.h"
#include "models/gl_canvas.h"
#include "render/asset_textures.h"
#include "render/render.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct FrameCost {
    double wallMs = 0;
    double cpuMs = 0; // the process's CPU time, every thread of the driver's included
};

FrameCost costPerFrame(FrameScenes& scenes, const FrameView& view, GlCanvas& canvas, int frames)
{
    RendererState own;
    own.reuseStillScene = false; // the figures are for drawing the scene
    for (int i = 0; i < 10; ++i) { // warm-up
        FrameResults results;
        renderFrame(view, scenes.assets(), own, results);
        canvas.swap();
    }
    glFinish();
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        FrameResults results;
        renderFrame(view, scenes.assets(), own, results);
        canvas.swap();
    }
    glFinish();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return {elapsed.count() / frames, cpuMs / frames};
}

void writePpm(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder = KEGRUSH_GAME_DIR;
    std::string shots;
    int frames = 200;
    int shotsHouse = -1;
    int width = 1024, height = 768;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) shots = argv[++i];
        else if (!std::strcmp(argv[i], "--game") && i + 1 < argc) folder = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--house") && i + 1 < argc) shotsHouse = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--game FOLDER] [--frames N] [--size WIDTH HEIGHT]\n"
                                 "       [--shots FOLDER [--house 0-4]]\n", argv[0]);
            return 2;
        }
    }
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "--size: from 16 16 to 8192 8192\n");
        return 2;
    }
    FrameScenes scenes(folder);
    GlCanvas canvas(width, height, "render_bench");
    if (!prepareSceneCanvas(canvas, scenes, width, height)) return 1;

    if (!shots.empty()) {
        for (NamedView& screen : scenes.everyScreen()) {
            if (shotsHouse >= 0) screen.view.houseSize = static_cast<int16_t>(shotsHouse);
            // The third frame of a screen that holds still is drawn from the kept picture.
            RendererState own;
            FrameResults results;
            for (int i = 0; i < 3; ++i) renderFrame(screen.view, scenes.assets(), own, results);
            writePpm(shots + "/" + screen.name + ".ppm", canvas.readPixels(), width, height);
            canvas.swap();
        }
        return 0;
    }
    const std::string size = "frame (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    std::printf("%-28s %10s %8s %14s\n", size.c_str(), "ms/frame", "fps", "CPU ms/frame");
    for (int16_t houseSize = 0; houseSize <= 4; ++houseSize) {
        const struct {
            const char* name;
            FrameView view;
        } cases[] = {{"bowler view", scenes.bowlerView(houseSize)}, {"ball among pins", scenes.ballAmongPins(houseSize)}};
        for (const auto& c : cases) {
            const FrameCost cost = costPerFrame(scenes, c.view, canvas, frames);
            std::printf("%-17s houseSize %d %10.2f %8.1f %14.2f\n", c.name, houseSize, cost.wallMs, 1000.0 / cost.wallMs,
                cost.cpuMs);
        }
    }
    return 0;
}
