#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "models/ms3d_model.h"

inline constexpr int kMaxBalls = 50;

// Every model the game draws, created and loaded once at start-up and kept until the
// program ends. A model whose file is missing stays empty and draws nothing.
struct Assets {
    // The bowler models' animations run on animationClock.
    Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The pictures every model below takes from, each file uploaded once (many
    // entries share a mask, the ball's design or a wall's panels).
    SharedTextures textures;

    // Game time for the animations the game logic times events by (the fetch, the
    // release, the reactions): the tick moves it on with every physics step.
    GameClock animationClock;

    // Menu buttons, all from data/Button_Play.ms3d with their own picture.
    Ms3dModel playButtonModel;
    Ms3dModel highScoresButtonModel;
    Ms3dModel optionsButtonModel;
    Ms3dModel quitButtonModel;
    Ms3dModel backButtonModel;
    Ms3dModel leftArrowButtonModel;
    Ms3dModel rightArrowButtonModel;
    std::array<Ms3dModel, 5> houseSizeButtonModels;   // by houseSize
    std::array<Ms3dModel, 6> musicVolumeButtonModels; // by musicVolume

    // Mouse instruction graphics, also from data/Button_Play.ms3d, masked.
    Ms3dModel mouseGraphicModel;
    Ms3dModel mouseGraphicButtonDownModel;
    Ms3dModel mouseGraphicArrowModel;
    Ms3dModel mouseGraphicRightArrowModel;
    Ms3dModel mouseGraphicLeftArrowModel;
    std::array<Ms3dModel, 5> mouseGraphicInstModels;

    Ms3dModel mouseCursorModel;
    Ms3dModel selectBallModel;
    Ms3dModel gameOverModel;
    Ms3dModel clickDoneModel;
    Ms3dModel highScoresPanelModel;
    Ms3dModel pinModel;
    Ms3dModel pinShadowModel;
    Ms3dModel pinSetterModel;
    Ms3dModel pinSweeperModel;
    Ms3dModel titleScreenOverlayModel;
    Ms3dModel titleScreenScrollerModel;
    Ms3dModel collisionSphereModel;
    Ms3dModel collisionSphereSmallModel;
    Ms3dModel ballReturnModel;
    Ms3dModel ballReturnWheelModel;
    Ms3dModel alphaBallShadowModel;
    Ms3dModel ballModel;
    Ms3dModel ballShineModel;
    Ms3dModel ballShadowModel;
    Ms3dModel ballShadowAlphaModel;
    Ms3dModel gutterShadowModel;
    Ms3dModel laneModel;
    Ms3dModel laneRightWallModel;
    Ms3dModel laneLeftWallModel;
    Ms3dModel arrowModel;
    Ms3dModel goldDotsModel;
    Ms3dModel powerSidesModel;
    Ms3dModel powerBaseModel;
    Ms3dModel powerMeterModel;
    Ms3dModel arrowBaseModel;
    Ms3dModel arrowMidModel;
    Ms3dModel arrowHeadModel;
    Ms3dModel bowlerModel;
    Ms3dModel bowlerExcitementModel;
    Ms3dModel bowlerLetdownModel;
    Ms3dModel bowlerWithBallModel;
    Ms3dModel bowlerGettingBallModel;
    Ms3dModel bowlerGettingBallNoBallModel;
    Ms3dModel scoreBoardModel;
    Ms3dModel scoreBoardGoldModel;

    std::array<Ms3dModel, 10> redLightModels;

    // The selectable balls: data/ball0000.bmp, ball0001.bmp ... up to the first gap.
    std::array<Ms3dModel, kMaxBalls> ballModels;
    std::array<std::string, kMaxBalls> ballTextureNames;
    int16_t ballCount = 0;

    // Scoreboard marks: 0-9 pins, 10 strike, 11 spare, 12 miss, 13 split.
    std::array<Ms3dModel, 14> numberModels;

    // Letters for names and labels, in the order of kGlyphCharacters, all from
    // data/Glyph.ms3d with their own picture.
    std::array<Ms3dModel, 39> glyphModels;

    // The celebration panels, strike, spare, split, gutter, turkey and the final total
    // (the order of CelebrationKind from Strike on), and the ribbon under the total, all
    // from data/Celebration.ms3d with their own picture.
    std::array<Ms3dModel, 6> celebrationModels;
    Ms3dModel newHighScoreModel;
    // The title pages' tabs, each quad the size of the area the menus test, with the
    // word of the side it turns to or, for practice, lit while the picker shows; and
    // the boards the statistics' figures and the leave picker stand on.
    Ms3dModel statsTabModel;
    Ms3dModel scoresTabModel;
    Ms3dModel practiceTabModel;
    Ms3dModel practiceTabOnModel;
    Ms3dModel statsBoardModel;
    Ms3dModel leaveBoardModel;
    // The leave picker's group tabs, on the STATS tab's quad, each lit while its group
    // shows.
    Ms3dModel spareGroupTabModel;
    Ms3dModel spareGroupTabOnModel;
    Ms3dModel splitGroupTabModel;
    Ms3dModel splitGroupTabOnModel;
};

// The characters that have a glyph model; a space and anything else draw nothing.
inline constexpr std::string_view kGlyphCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-%.";
static_assert(kGlyphCharacters.size() == std::tuple_size_v<decltype(Assets::glyphModels)>);

// One model of the manifest: its name as the game knows it, its file as the game
// spells it, and the pictures it takes instead of the shared file's.
struct AssetEntry {
    std::string name;
    Ms3dModel* model = nullptr;
    std::string file;
    std::string oldTexture, newTexture; // empty: no replacement
    std::string oldAlphaMap, newAlphaMap;
    TextureUse textureUse = TextureUse::World;
};

// The fixed models in creation order: the first kEntriesBeforeBalls come before the
// balls, the number models, the glyph models, then the celebration panels and the tabs and boards after them.
inline constexpr size_t kEntriesBeforeBalls = 78;
std::vector<AssetEntry> assetManifest(Assets& assets);

// The six bowler models: lining up and throwing, holding the ball, fetching it (with
// and without), the cheer and the letdown. They run on the animation clock.
std::array<Model*, 6> bowlerModels(Assets& assets);

// A bowler model without a usable animation (file missing, empty, no keyframes, a
// length over a minute) gets a stand-in timing of 60 frames at 30 frames per second,
// so the fetch and the run-up, which wait for frames 30 and 44, still end. Called
// once after loading, and by the headless lane, which loads no models.
void ensureBowlerAnimations(Assets& assets);
bool hasUsableAnimation(const Model& model);
void useStandInAnimation(Model& model);

// Whether data/ball0000.bmp is there: the game cannot run without a ball design, and
// says so before it loads (and reports, one by one) the models of a missing data folder.
bool ballDesignFound(const std::filesystem::path& gameFolder = ".");

// Creates and loads every model of the manifest (before any window exists), the
// balls by probing data/ball%04d.bmp. A ballChoice not below ballCount becomes 0.
// File names are resolved inside gameFolder ignoring case.
void loadAssetModels(Assets& assets, int16_t& ballChoice, LoadReporter report = reportToStandardError,
                     const std::filesystem::path& gameFolder = ".");
