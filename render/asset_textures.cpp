#include "render/asset_textures.h"

#include "base/paths.h"
#include "game/assets.h"

#include <cstdio>

namespace {
// pinModel is entry 33 of the manifest, scoreBoardGoldModel entry 67.
constexpr size_t kFirstSceneEntry = 33;
constexpr size_t kSceneEntries = 35;
} // namespace

void loadAllTextures(Assets& a, const std::filesystem::path& gameFolder)
{
    const std::filesystem::path data = pathForSpelling("data", gameFolder);
    auto load = [&](Model& model) { model.loadTextures(data); };
    for (Model* button : {&a.playButtonModel, &a.highScoresButtonModel, &a.optionsButtonModel, &a.quitButtonModel,
                          &a.backButtonModel, &a.leftArrowButtonModel, &a.rightArrowButtonModel}) {
        load(*button);
    }
    for (Model& m : a.houseSizeButtonModels) load(m);
    for (Model& m : a.musicVolumeButtonModels) load(m);
    for (Model* m : {&a.mouseGraphicModel, &a.mouseGraphicButtonDownModel, &a.mouseGraphicArrowModel,
                     &a.mouseGraphicRightArrowModel, &a.mouseGraphicLeftArrowModel}) {
        load(*m);
    }
    for (Model& m : a.mouseGraphicInstModels) load(m);
    for (Model* m : {&a.mouseCursorModel, &a.selectBallModel, &a.highScoresPanelModel, &a.gameOverModel,
                     &a.clickDoneModel}) {
        load(*m);
    }
    // The pin to the gold scoreboard, in manifest order.
    std::vector<AssetEntry> entries = assetManifest(a);
    for (size_t i = kFirstSceneEntry; i < kFirstSceneEntry + kSceneEntries; ++i) load(*entries[i].model);
    for (Model& m : a.redLightModels) load(m);
    for (int i = 0; i < a.ballCount; ++i) load(a.ballModels[i]);
    for (Model& m : a.numberModels) load(m);
}
