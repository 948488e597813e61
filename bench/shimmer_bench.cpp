// How much the picture shimmers: the bowler's view drawn twice with the camera one inch
// apart, and how much the far half of the picture changes between the two. Where the
// textures hold still only edges move; grain finer than a pixel and single-texel flecks
// flicker all over the far floor.
//
// Run it under an X server (xvfb-run -s "-screen 0 1024x768x24"). For each step of the
// camera it prints the mean absolute change of the far half (the top of the picture) in
// levels of 255, over every channel, and the share of its pixels of which any channel
// changes by more than 24 levels; the same for the near half; and the same again with
// every texture shown at its smallest copy, its mean colour, which leaves only the edges
// (of the bowler, the posts, the ball return) to move; and the same again as drawn
// without the bowler and the ball in his hand, the house alone: he stands just in front
// of the eye, so his outline moves most of all. --without-copies draws every
// texture from its full picture alone, as before the textures had their halved
// copies, to compare the art with and without them. --by-texture lists what each
// texture adds to the forward step's figures; --shots FOLDER writes both pictures of
// each step and their difference.
#include "game/assets.h"
#include "game/frame_view.h"
#include "bench/scene_canvas.h"
#include "headless/frame_scenes.h"
#include "models/gl_canvas.h"
#include "render/asset_textures.h"
#include "render/render.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kJump = 24;

using Picture = std::vector<uint8_t>; // RGB, the top row first

struct Change {
    double mean = 0;      // levels of 255, over every channel
    double jumpShare = 0; // of the pixels, 0..1
};

Change changeOfRows(const Picture& a, const Picture& b, int firstRow, int rows)
{
    const size_t first = static_cast<size_t>(firstRow) * kWidth;
    const size_t pixels = static_cast<size_t>(rows) * kWidth;
    uint64_t total = 0;
    size_t jumps = 0;
    for (size_t p = first; p < first + pixels; ++p) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int change = std::abs(int{a[3 * p + c]} - int{b[3 * p + c]});
            total += static_cast<uint64_t>(change);
            largest = std::max(largest, change);
        }
        if (largest > kJump) ++jumps;
    }
    return {static_cast<double>(total) / static_cast<double>(3 * pixels),
            static_cast<double>(jumps) / static_cast<double>(pixels)};
}

// The far half is the top of the picture: the far lane, the neighbouring lanes and the
// floor beside them, the pins and the masking unit.
Change farHalf(const Picture& a, const Picture& b) { return changeOfRows(a, b, 0, kHeight / 2); }
Change nearHalf(const Picture& a, const Picture& b) { return changeOfRows(a, b, kHeight / 2, kHeight / 2); }

// Each channel's change, brightened four times so that small flicker shows.
Picture changePicture(const Picture& a, const Picture& b)
{
    Picture change(a.size());
    for (size_t i = 0; i < a.size(); ++i) change[i] = static_cast<uint8_t>(std::min(255, 4 * std::abs(a[i] - b[i])));
    return change;
}

void writePpm(const std::string& path, const Picture& rgb)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
}

struct CameraStep {
    const char* name;
    float dx, dz;
    bool bowlerFollows; // he lines up and the camera keeps him where he was
};

// Forwards the eye moves towards the pins with everything else still: what the goal is
// set on. Lining up, he and the ball step a board and the camera with them, so every
// upright edge of the house moves by a pixel or more whatever the textures do.
constexpr CameraStep kSteps[] = {{"forwards", 0, 1, false}, {"lining-up", 1, 0, true}};

FrameView stepped(FrameView view, const CameraStep& step)
{
    view.cameraX += step.dx;
    view.cameraZ += step.dz;
    if (step.bowlerFollows) {
        view.bowlerX += step.dx;
        view.ball.ballX += step.dx;
    }
    return view;
}

class Drawer {
public:
    Drawer(FrameScenes& scenes, GlCanvas& canvas) : scenes_(scenes), canvas_(canvas) {}
    Picture draw(const FrameView& view)
    {
        RendererState own;
        own.reuseStillScene = false; // both pictures drawn in full
        FrameResults results;
        renderFrame(view, scenes_.assets(), own, results);
        Picture rgb = canvas_.readPixels();
        canvas_.swap();
        return rgb;
    }

private:
    FrameScenes& scenes_;
    GlCanvas& canvas_;
};

// From its smallest copy the texture shows its mean colour everywhere, near and far.
void showMeanColour(uint32_t texture, bool mean)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, mean ? 1000.0f : -1000.0f);
}

void showMeanColours(Assets& assets, bool mean)
{
    for (const auto& [file, shared] : assets.textures.byFile) {
        if (shared.texture != 0) showMeanColour(shared.texture, mean);
    }
}

void drawWithoutCopies(Assets& assets)
{
    for (const auto& [file, shared] : assets.textures.byFile) {
        if (shared.texture == 0) continue;
        glBindTexture(GL_TEXTURE_2D, shared.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
}

void printRow(const char* name, const char* textures, const Change& far, const Change& near)
{
    std::printf("%-10s %-12s %8.2f %9.2f %% %8.2f %9.2f %%\n", name, textures, far.mean, 100 * far.jumpShare, near.mean,
                100 * near.jumpShare);
}

// What the forward step's far half loses when one texture at a time shows its mean
// colour: the textures that still shimmer, most first as the list is read.
void printByTexture(Drawer& drawer, Assets& assets, const FrameView& view)
{
    const FrameView moved = stepped(view, kSteps[0]);
    const Change all = farHalf(drawer.draw(view), drawer.draw(moved));
    std::printf("\nforwards, far half, with one texture at its mean colour: what it adds\n");
    std::printf("%-28s %8s %11s\n", "texture", "mean", "pixels > 24");
    for (const auto& [file, shared] : assets.textures.byFile) {
        if (shared.texture == 0) continue;
        showMeanColour(shared.texture, true);
        const Change without = farHalf(drawer.draw(view), drawer.draw(moved));
        showMeanColour(shared.texture, false);
        const double mean = all.mean - without.mean, share = all.jumpShare - without.jumpShare;
        if (std::fabs(mean) >= 0.01 || std::fabs(share) >= 0.0001) {
            std::printf("%-28s %8.2f %9.2f %%\n", file.filename().c_str(), mean, 100 * share);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder = KEGRUSH_GAME_DIR;
    std::string shots;
    int houseSize = 1;
    bool byTexture = false;
    bool withoutCopies = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--game") && i + 1 < argc) folder = argv[++i];
        else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) shots = argv[++i];
        else if (!std::strcmp(argv[i], "--house") && i + 1 < argc) houseSize = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--by-texture")) byTexture = true;
        else if (!std::strcmp(argv[i], "--without-copies")) withoutCopies = true;
        else {
            std::fprintf(stderr, "usage: %s [--game FOLDER] [--house 0-4] [--without-copies] [--by-texture]\n"
                                 "       [--shots FOLDER]\n", argv[0]);
            return 2;
        }
    }
    FrameScenes scenes(folder);
    GlCanvas canvas(kWidth, kHeight, "shimmer_bench");
    if (!prepareSceneCanvas(canvas, scenes, kWidth, kHeight)) return 1;
    if (withoutCopies) drawWithoutCopies(scenes.assets());
    Drawer drawer(scenes, canvas);

    const FrameView view = scenes.bowlerView(static_cast<int16_t>(houseSize));
    std::printf("bowler's view, house size %d, %dx%d, camera 1 in apart; change in levels of 255%s\n", houseSize,
                kWidth, kHeight, withoutCopies ? "; textures without their halved copies" : "");
    std::printf("%-10s %-12s %8s %11s %8s %11s\n", "step", "textures", "far mean", "far > 24", "near mean", "near > 24");
    for (const CameraStep& step : kSteps) {
        const Picture before = drawer.draw(view);
        const Picture after = drawer.draw(stepped(view, step));
        printRow(step.name, "as drawn", farHalf(before, after), nearHalf(before, after));
        if (!shots.empty()) {
            const std::string stem = shots + "/shimmer-" + step.name;
            writePpm(stem + "-a.ppm", before);
            writePpm(stem + "-b.ppm", after);
            writePpm(stem + "-change.ppm", changePicture(before, after));
        }
        if (withoutCopies) continue; // no smallest copy to show
        showMeanColours(scenes.assets(), true);
        const Picture flatBefore = drawer.draw(view);
        const Picture flatAfter = drawer.draw(stepped(view, step));
        showMeanColours(scenes.assets(), false);
        printRow("", "mean colours", farHalf(flatBefore, flatAfter), nearHalf(flatBefore, flatAfter));
        FrameView alone = view;
        alone.bowlerAlpha = 0;
        const Picture aloneBefore = drawer.draw(alone);
        const Picture aloneAfter = drawer.draw(stepped(alone, step));
        printRow("", "house alone", farHalf(aloneBefore, aloneAfter), nearHalf(aloneBefore, aloneAfter));
        if (!shots.empty()) {
            writePpm(shots + "/shimmer-" + step.name + "-alone-change.ppm", changePicture(aloneBefore, aloneAfter));
        }
    }
    if (byTexture) printByTexture(drawer, scenes.assets(), view);
    return 0;
}
