// Model figures: loading the whole manifest from the game folder (models alone, and
// models with every texture), and one skinned draw of an animated model.
// Run under Xvfb (xvfb-run -a): the texture and drawing cases need an OpenGL window.
#include "game/assets.h"
#include "models/gl_canvas.h"
#include "models/ms3d_model.h"
#include "render/asset_textures.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The environment variable, when set, wins over the folder compiled in under the same name.
std::string gameFolder()
{
    const char* folder = std::getenv("KEGRUSH_GAME_DIR");
    return folder ? folder : KEGRUSH_GAME_DIR;
}

void silent(const std::string&, const std::string&) {}

// The window opens on the first call and is then shared, so running LoadManifestModels alone needs
// no display.
GlCanvas& canvas()
{
    static GlCanvas instance(256, 256, "bench_models");
    return instance;
}

// Each iteration loads into fresh Assets, and freeing them at the end of the iteration is timed
// too. `loaded` restarts each time, so the counter gives the figure for one load, not a sum.
void LoadManifestModels(benchmark::State& state)
{
    int loaded = 0;
    for (auto _ : state) {
        auto assets = std::make_unique<Assets>();
        int16_t ballChoice = 0;
        loadAssetModels(*assets, ballChoice, silent, gameFolder());
        loaded = 0;
        for (const AssetEntry& e : assetManifest(*assets)) loaded += !e.model->meshes.empty();
        state.counters["balls"] = assets->ballCount;
    }
    state.counters["modelsWithGeometry"] = loaded;
}

void LoadManifestModelsAndTextures(benchmark::State& state)
{
    if (!canvas().ok()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    int textures = 0;
    for (auto _ : state) {
        auto assets = std::make_unique<Assets>();
        int16_t ballChoice = 0;
        loadAssetModels(*assets, ballChoice, silent, gameFolder());
        loadAllTextures(*assets, gameFolder());
        // Waits for OpenGL to finish the uploads, so that their cost falls inside the timed part.
        glFinish();
        // Counting and freeing the textures is left out of the timing. They are freed in every
        // iteration so that they do not pile up in the shared window's context.
        state.PauseTiming();
        textures = 0;
        std::vector<AssetEntry> entries = assetManifest(*assets);
        for (const AssetEntry& e : entries) {
            for (const Material& m : e.model->materials) textures += (m.texture != 0) + (m.alphaTexture != 0);
            e.model->freeTextures();
        }
        // The ball models are freed through their own array, and this loop adds nothing to the
        // texture count.
        for (int i = 0; i < assets->ballCount; ++i) assets->ballModels[static_cast<size_t>(i)].freeTextures();
        state.ResumeTiming();
    }
    state.counters["textures"] = textures;
}

// Reads the model from the test data, not from the game folder, and loads it once before timing
// starts.
void SkinnedDraw(benchmark::State& state, const char* file)
{
    if (!canvas().ok()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    Ms3dModel model;
    if (!model.load(std::string(KEGRUSH_TESTDATA) + "/ms3d/" + file)) {
        state.SkipWithError("model missing");
        return;
    }
    model.animating = true;
    for (auto _ : state) {
        model.draw(DrawMode::Normal);
    }
    // Stands after the loop, so this final wait for the driver is not part of the time per draw.
    glFinish();
    state.counters["triangles"] = static_cast<double>(model.triangles.size());
}

BENCHMARK(LoadManifestModels)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadManifestModelsAndTextures)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SkinnedDraw, dwarf, "dwarf.ms3d")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SkinnedDraw, Model, "Model.ms3d")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
