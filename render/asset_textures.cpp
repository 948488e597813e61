#include "render/asset_textures.h"

#include "base/paths.h"
#include "game/assets.h"
#include <malloc.h>

void loadAllTextures(Assets& assets, const std::filesystem::path& gameFolder)
{
    const std::filesystem::path data = pathForSpelling("data", gameFolder);
    // Every model of the manifest takes its pictures, in the order loadAssetModels read
    // them: the balls between the fixed models and the number models.
    const std::vector<AssetEntry> entries = assetManifest(assets);
    for (size_t i = 0; i < kEntriesBeforeBalls; ++i) entries[i].model->loadTextures(data);
    for (int i = 0; i < assets.ballCount; ++i) assets.ballModels[static_cast<size_t>(i)].loadTextures(data);
    for (size_t i = kEntriesBeforeBalls; i < entries.size(); ++i) entries[i].model->loadTextures(data);
    // Only now: a mask many models share is read and uploaded once, not once per model.
    for (const AssetEntry& entry : entries) entry.model->letGoOfMergedPictures();
    for (int i = 0; i < assets.ballCount; ++i) assets.ballModels[static_cast<size_t>(i)].letGoOfMergedPictures();
    malloc_trim(0);
}
