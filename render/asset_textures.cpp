#include "render/asset_textures.h"

#include "base/paths.h"
#include "game/assets.h"

#include <malloc.h>

namespace {
// Where the ball designs are loaded from after start-up: the data folder of the art
// that was loaded.
std::filesystem::path& artFolder()
{
    static std::filesystem::path folder = "data";
    return folder;
}

// Each design model wears one picture; an unloaded one has no texture named yet.
bool wearsItsDesign(const Model& ball)
{
    for (const Material& material : ball.materials) {
        if (!material.textureFilename.empty() && material.texture == 0) return false;
    }
    return true;
}
} // namespace

void loadAllTextures(Assets& assets, const std::filesystem::path& gameFolder)
{
    const std::filesystem::path data = pathForSpelling("data", gameFolder);
    artFolder() = data;
    // Every model of the manifest takes its pictures; the ball page's designs wait
    // until the page shows them.
    const std::vector<AssetEntry> entries = assetManifest(assets);
    for (const AssetEntry& entry : entries) entry.model->loadTextures(data, entry.textureUse);
    // Only now: a mask many models share is read and uploaded once, not once per model.
    for (const AssetEntry& entry : entries) entry.model->letGoOfMergedPictures();
    // The decoded pictures and sounds are freed by now; their pages go back.
    malloc_trim(0);
}

void wearOnlyBallDesign(Assets& assets, int shown)
{
    for (int i = 0; i < assets.ballCount; ++i) {
        Model& ball = assets.ballModels[static_cast<size_t>(i)];
        if (i == shown && !wearsItsDesign(ball)) {
            ball.loadTextures(artFolder());
            ball.letGoOfMergedPictures();
        } else if (i != shown) {
            ball.freeTextures();
        }
    }
}
