/*
 * Builds the ordered list of fixed models, each with its file and any pictures it swaps in, and
 * loads them together with however many balls the game folder holds. Small helpers append entries
 * that point into one Assets object, and their order matters because loading cuts the list at a
 * fixed index to put the balls in between. The constructor walks the same list to hand out the
 * shared picture store, so it has to run before any load. After loading, the bowler models are
 * checked separately and given a made-up timing where theirs cannot be used, since game events
 * wait on their frames.
 */
#include "game/assets.h"

#include "base/binary_io.h"
#include "base/paths.h"

#include <cstdio>
#include <set>

namespace fs = std::filesystem;

// Runs before any file is read, so the models already have their clock and picture store when they
// load. The models keep references into this same object, which is why Assets cannot be copied.
// Both textures and animationClock are declared ahead of the models and are therefore destroyed
// after them.
Assets::Assets()
{
    for (Model* bowler : bowlerModels(*this)) bowler->setTimer(std::make_unique<GameTimeTimer>(animationClock));
    for (const AssetEntry& entry : assetManifest(*this)) entry.model->sharedTextures = &textures;
    // The balls are not in the manifest, because their number is known only after probing the
    // folder, so all kMaxBalls slots are connected here.
    for (Ms3dModel& ball : ballModels) ball.sharedTextures = &textures;
}

std::array<Model*, 6> bowlerModels(Assets& assets)
{
    return {&assets.bowlerModel,           &assets.bowlerWithBallModel,   &assets.bowlerGettingBallModel,
            &assets.bowlerGettingBallNoBallModel, &assets.bowlerExcitementModel, &assets.bowlerLetdownModel};
}

namespace {
// The bowler's animations are a few seconds long; a length past a minute (a file's
// frame rate near 0 gives one of 1e34 ms) would hold the fetch and the run-up for good.
constexpr double kLongestBowlerAnimationMs = 60000;
} // namespace

// All three conditions must hold: a length of 0 or less, one over the limit, or no frames fails
// the model. The limit itself is accepted, so 60000 ms passes and 60001 ms does not.
bool hasUsableAnimation(const Model& model)
{
    return model.totalTime > 0 && model.totalTime <= kLongestBowlerAnimationMs && model.totalFrames > 0;
}

// The three values have to agree: 60 frames at 30 per second last 2 seconds, hence 2000 ms. At
// that rate frame 30 falls at 1000 ms and frame 44 at about 1467 ms, both before the end.
void useStandInAnimation(Model& model)
{
    model.totalFrames = 60;
    model.animationFps = 30;
    model.totalTime = 2000;
}

void ensureBowlerAnimations(Assets& assets)
{
    for (Model* model : bowlerModels(assets))
        if (!hasUsableAnimation(*model)) useStandInAnimation(*model);
}

namespace {
// The pattern must hold exactly one int conversion. The result is cut at 63 characters, which the
// short names and paths used here stay under; "data/ball%04d.bmp" with 7 gives data/ball0007.bmp.
std::string formatted(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The four empty strings tell loadEntry to keep the pictures the model file names itself.
AssetEntry plain(std::string name, Ms3dModel& model, std::string file)
{
    return {std::move(name), &model, std::move(file), "", "", "", ""};
}

// Without the last two arguments only the picture is exchanged and the alpha map stays as the file
// has it.
AssetEntry retextured(std::string name, Ms3dModel& model, std::string file, std::string oldTexture,
                      std::string newTexture, std::string oldAlpha = "", std::string newAlpha = "")
{
    return {std::move(name), &model, std::move(file), std::move(oldTexture), std::move(newTexture),
            std::move(oldAlpha), std::move(newAlpha)};
}

void addMenuButtons(Assets& a, std::vector<AssetEntry>& out)
{
    const char* button = "data/Button_Play.ms3d";
    out.push_back(plain("playButtonModel", a.playButtonModel, button));
    // Paired by index with the pictures below, so a button added or moved here needs the same
    // change there. The loop's bound comes from this table alone.
    const std::pair<const char*, Ms3dModel*> named[] = {
        {"highScoresButtonModel", &a.highScoresButtonModel}, {"optionsButtonModel", &a.optionsButtonModel},
        {"quitButtonModel", &a.quitButtonModel},             {"backButtonModel", &a.backButtonModel},
        {"leftArrowButtonModel", &a.leftArrowButtonModel},   {"rightArrowButtonModel", &a.rightArrowButtonModel},
    };
    const char* pictures[] = {"Button_HighScores.bmp", "Button_Options.bmp",    "Button_Quit.bmp",
                              "Button_Back.bmp",       "Button_LeftArrow.bmp", "Button_RightArrow.bmp"};
    for (size_t i = 0; i < std::size(named); ++i) {
        out.push_back(retextured(named[i].first, *named[i].second, button, "Button_Play.bmp", pictures[i]));
    }
    // The picture's number is the array index, so houseSizeButtonModels[3] shows
    // Button_HouseSize3.bmp. The volume buttons below work the same way.
    for (int i = 0; i < 5; ++i) {
        out.push_back(retextured(formatted("houseSizeButtonModels[%d]", i), a.houseSizeButtonModels[i], button,
                                 "Button_Play.bmp", formatted("Button_HouseSize%d.bmp", i)));
    }
    for (int i = 0; i < 6; ++i) {
        out.push_back(retextured(formatted("musicVolumeButtonModels[%d]", i), a.musicVolumeButtonModels[i], button,
                                 "Button_Play.bmp", formatted("Button_MusicVolume%d.bmp", i)));
    }
}

void addMouseGraphics(Assets& a, std::vector<AssetEntry>& out)
{
    const char* button = "data/Button_Play.ms3d";
    // Every mouse graphic swaps both the picture and the mask, since the button's own mask would
    // cut out the wrong shape.
    auto masked = [&](std::string name, Ms3dModel& model, std::string texture, std::string mask) {
        out.push_back(retextured(std::move(name), model, button, "Button_Play.bmp", std::move(texture),
                                 "Button_Play_Mask.bmp", std::move(mask)));
    };
    masked("mouseGraphicModel", a.mouseGraphicModel, "MouseGraphic.bmp", "MouseGraphic_Mask.bmp");
    // Shares the mask of the graphic above: only the picture differs between the two.
    masked("mouseGraphicButtonDownModel", a.mouseGraphicButtonDownModel, "MouseGraphic_ButtonDown.bmp",
           "MouseGraphic_Mask.bmp");
    masked("mouseGraphicArrowModel", a.mouseGraphicArrowModel, "MouseGraphic_Arrow.bmp", "MouseGraphic_Arrow_Mask.bmp");
    masked("mouseGraphicRightArrowModel", a.mouseGraphicRightArrowModel, "MouseGraphic_RightArrow.bmp",
           "MouseGraphic_RightArrow_Mask.bmp");
    masked("mouseGraphicLeftArrowModel", a.mouseGraphicLeftArrowModel, "MouseGraphic_LeftArrow.bmp",
           "MouseGraphic_LeftArrow_Mask.bmp");
    // Slots count from 0 but the pictures from 1: slot 0 takes MouseGraphic_Inst1.bmp and slot 4
    // takes MouseGraphic_Inst5.bmp.
    for (int i = 0; i < 5; ++i) {
        masked(formatted("mouseGraphicInstModels[%d]", i), a.mouseGraphicInstModels[i],
               formatted("MouseGraphic_Inst%i.bmp", i + 1), formatted("MouseGraphic_Inst%i_Mask.bmp", i + 1));
    }
}

// Adds 50 entries: 5 for the cursor and panels, 33 from the table, 2 score boards and 10 red
// lights. They close the part of the manifest that is loaded before the balls, so a model added
// here also raises kEntriesBeforeBalls.
void addSingleModels(Assets& a, std::vector<AssetEntry>& out)
{
    const char* panel = "data/SelectBall.ms3d";
    out.push_back(plain("mouseCursorModel", a.mouseCursorModel, "data/MouseCursor.ms3d"));
    out.push_back(plain("selectBallModel", a.selectBallModel, panel));
    out.push_back(retextured("gameOverModel", a.gameOverModel, panel, "SelectBall.bmp", "GameOver.bmp",
                             "SelectBall_Mask.bmp", "GameOver_Mask.bmp"));
    out.push_back(retextured("clickDoneModel", a.clickDoneModel, panel, "SelectBall.bmp", "ClickDone.bmp",
                             "SelectBall_Mask.bmp", "ClickDone_Mask.bmp"));
    out.push_back(retextured("highScoresPanelModel", a.highScoresPanelModel, panel, "SelectBall.bmp",
                             "HighScores.bmp", "SelectBall_Mask.bmp", "HighScores_Mask.bmp"));
    // Each row pairs a file name, without folder and extension, with the member that receives it.
    // Pointers to members let the table name the fields without an Assets object.
    const std::pair<const char*, Ms3dModel Assets::*> rows[] = {
        {"Pin", &Assets::pinModel},
        {"PinShadow", &Assets::pinShadowModel},
        {"PinSetter", &Assets::pinSetterModel},
        {"PinSweeper", &Assets::pinSweeperModel},
        {"TitleScreenOverlay", &Assets::titleScreenOverlayModel},
        {"TitleScreenScroller", &Assets::titleScreenScrollerModel},
        {"CollisionSphere", &Assets::collisionSphereModel},
        {"CollisionSphere_small", &Assets::collisionSphereSmallModel},
        {"BallReturn", &Assets::ballReturnModel},
        {"BallReturnWheel", &Assets::ballReturnWheelModel},
        {"AlphaBallShadow", &Assets::alphaBallShadowModel},
        {"Ball", &Assets::ballModel},
        {"BallShine", &Assets::ballShineModel},
        {"BallShadow", &Assets::ballShadowModel},
        {"BallShadow_alpha", &Assets::ballShadowAlphaModel},
        {"GutterShadow", &Assets::gutterShadowModel},
        {"Lane", &Assets::laneModel},
        {"Lane_RightWall", &Assets::laneRightWallModel},
        {"Lane_LeftWall", &Assets::laneLeftWallModel},
        {"Arrow", &Assets::arrowModel},
        {"GoldDots", &Assets::goldDotsModel},
        {"Power_Sides", &Assets::powerSidesModel},
        {"Power_Base", &Assets::powerBaseModel},
        {"Power_Meter", &Assets::powerMeterModel},
        {"Arrow_Base", &Assets::arrowBaseModel},
        {"Arrow_Mid", &Assets::arrowMidModel},
        {"Arrow_Head", &Assets::arrowHeadModel},
        {"Bowler", &Assets::bowlerModel},
        {"Bowler_Excitement", &Assets::bowlerExcitementModel},
        {"Bowler_Letdown", &Assets::bowlerLetdownModel},
        {"Bowler_with_ball", &Assets::bowlerWithBallModel},
        {"Bowler_gettingball", &Assets::bowlerGettingBallModel},
        {"Bowler_gettingball_NoBall", &Assets::bowlerGettingBallNoBallModel},
    };
    const char* names[] = {
        "pinModel",           "pinShadowModel",          "pinSetterModel",        "pinSweeperModel",
        "titleScreenOverlayModel", "titleScreenScrollerModel", "collisionSphereModel", "collisionSphereSmallModel",
        "ballReturnModel",    "ballReturnWheelModel",    "alphaBallShadowModel",  "ballModel",
        "ballShineModel",     "ballShadowModel",         "ballShadowAlphaModel",  "gutterShadowModel",
        "laneModel",          "laneRightWallModel",      "laneLeftWallModel",     "arrowModel",
        "goldDotsModel",      "powerSidesModel",         "powerBaseModel",        "powerMeterModel",
        "arrowBaseModel",     "arrowMidModel",           "arrowHeadModel",        "bowlerModel",
        "bowlerExcitementModel", "bowlerLetdownModel",   "bowlerWithBallModel",   "bowlerGettingBallModel",
        "bowlerGettingBallNoBallModel",
    };
    // Catches a row added to only one table, but not two rows in a different order; that would
    // load the right file under the wrong name.
    static_assert(std::size(rows) == std::size(names));
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Row 1, for example, loads data/PinShadow.ms3d into pinShadowModel under the name
        // "pinShadowModel".
        out.push_back(plain(names[i], a.*(rows[i].second), std::string("data/") + rows[i].first + ".ms3d"));
    }
    out.push_back(plain("scoreBoardModel", a.scoreBoardModel, "data/ScoreBoard.ms3d"));
    out.push_back(retextured("scoreBoardGoldModel", a.scoreBoardGoldModel, "data/ScoreBoard.ms3d",
                             "ScoreBoardNewSize.bmp", "ScoreBoardNewSize_Gold.bmp"));
    // Unlike the score digits, each red light digit has a model file of its own and needs no
    // exchange of pictures.
    for (int d = 0; d < 10; ++d) {
        out.push_back(plain(formatted("redLightModels[%d]", d), a.redLightModels[d], formatted("data/RedLight%d.ms3d", d)));
    }
}

// The slot is the mark's meaning: 0 to 9 are digits, and 10 to 13 are strike, spare, miss and
// split. The digits and the miss share the quad of Number0.ms3d, while the other three marks bring
// their own files. Digit 0 exchanges its pictures for the same ones, which keeps the loop free of
// a special case.
void addNumbers(Assets& a, std::vector<AssetEntry>& out)
{
    for (int d = 0; d < 10; ++d) {
        out.push_back(retextured(formatted("numberModels[%d]", d), a.numberModels[d], "data/Number0.ms3d",
                                 "Number0.bmp", formatted("Number%d.bmp", d), "Number0_Mask.bmp",
                                 formatted("Number%d_Mask.bmp", d)));
    }
    out.push_back(plain("numberModels[10]", a.numberModels[10], "data/NumberStrike.ms3d"));
    out.push_back(plain("numberModels[11]", a.numberModels[11], "data/NumberSpare.ms3d"));
    out.push_back(retextured("numberModels[12]", a.numberModels[12], "data/Number0.ms3d", "Number0.bmp",
                             "NumberGutter.bmp", "Number0_Mask.bmp", "NumberGutter_Mask.bmp"));
    out.push_back(plain("numberModels[13]", a.numberModels[13], "data/NumberSplit.ms3d"));
}

// Letters and digits stand for themselves; the marks are spelled out, so every picture
// has a plain name.
std::string glyphPicture(char c, const char* suffix)
{
    // For example, 'A' with ".bmp" gives Glyph_A.bmp, and '%' with "_Mask.bmp" gives
    // Glyph_Percent_Mask.bmp.
    const std::string stem = c == '-' ? "Dash" : c == '%' ? "Percent" : c == '.' ? "Dot" : std::string(1, c);
    return "Glyph_" + stem + suffix;
}

// A character's position in kGlyphCharacters is its slot in glyphModels: 'A' is 0, '0' is 26 and
// '.' is 38. Reordering the string moves models and pictures together, because both are taken from
// the same index.
void addGlyphs(Assets& a, std::vector<AssetEntry>& out)
{
    for (size_t i = 0; i < kGlyphCharacters.size(); ++i) {
        const char c = kGlyphCharacters[i];
        out.push_back(retextured(formatted("glyphModels[%d]", static_cast<int>(i)), a.glyphModels[i],
                                 "data/Glyph.ms3d", "Glyph_A.bmp", glyphPicture(c, ".bmp"), "Glyph_A_Mask.bmp",
                                 glyphPicture(c, "_Mask.bmp")));
    }
}

void addCelebrations(Assets& a, std::vector<AssetEntry>& out)
{
    // The order is that of the slots in celebrationModels, so it must follow CelebrationKind from
    // Strike on. The check below guards only the count.
    const char* pictures[] = {"Strike", "Spare", "Split", "Gutter", "Turkey", "GameOver"};
    static_assert(std::size(pictures) == std::tuple_size_v<decltype(Assets::celebrationModels)>);
    auto panel = [&](std::string name, Ms3dModel& model, const std::string& picture) {
        out.push_back(retextured(std::move(name), model, "data/Celebration.ms3d", "Celebration_Strike.bmp",
                                 "Celebration_" + picture + ".bmp", "Celebration_Strike_Mask.bmp",
                                 "Celebration_" + picture + "_Mask.bmp"));
    };
    for (size_t i = 0; i < std::size(pictures); ++i)
        panel(formatted("celebrationModels[%d]", static_cast<int>(i)), a.celebrationModels[i], pictures[i]);
    // The ribbon has a member of its own outside the array but is built from the same panel file.
    panel("newHighScoreModel", a.newHighScoreModel, "NewHighScore");
}

void addTabsAndBoards(Assets& a, std::vector<AssetEntry>& out)
{
    out.push_back(plain("statsTabModel", a.statsTabModel, "data/Tab_Stats.ms3d"));
    out.push_back(retextured("scoresTabModel", a.scoresTabModel, "data/Tab_Stats.ms3d", "Tab_Stats.bmp",
                             "Tab_Scores.bmp"));
    out.push_back(plain("practiceTabModel", a.practiceTabModel, "data/Tab_Practice.ms3d"));
    out.push_back(retextured("practiceTabOnModel", a.practiceTabOnModel, "data/Tab_Practice.ms3d",
                             "Tab_Practice.bmp", "Tab_PracticeOn.bmp"));
    out.push_back(plain("statsBoardModel", a.statsBoardModel, "data/Board_Stats.ms3d"));
    out.push_back(plain("leaveBoardModel", a.leaveBoardModel, "data/Board_Leave.ms3d"));
    // The group tabs reuse the quad of Tab_Stats.ms3d, with a separate model for the lit and the
    // unlit picture. This table and the names below are matched by index.
    const std::pair<const char*, Ms3dModel Assets::*> groups[] = {
        {"Spares", &Assets::spareGroupTabModel},
        {"SparesOn", &Assets::spareGroupTabOnModel},
        {"Splits", &Assets::splitGroupTabModel},
        {"SplitsOn", &Assets::splitGroupTabOnModel},
    };
    const char* names[] = {"spareGroupTabModel", "spareGroupTabOnModel", "splitGroupTabModel", "splitGroupTabOnModel"};
    for (size_t i = 0; i < std::size(groups); ++i)
        out.push_back(retextured(names[i], a.*(groups[i].second), "data/Tab_Stats.ms3d", "Tab_Stats.bmp",
                                 std::string("Tab_") + groups[i].first + ".bmp"));
}

// The exchanges come after the load because they act on the picture names the model file brought
// in.
void loadEntry(const AssetEntry& entry, LoadReporter report, const fs::path& gameFolder)
{
    // The result is not examined: a missing or damaged file leaves an empty model
    // and start-up goes on.
    entry.model->load(pathForSpelling(entry.file, gameFolder).string(), report);
    // Whether to exchange is decided by the new name alone; an empty one leaves the file's picture
    // in place.
    if (!entry.newTexture.empty()) entry.model->replaceTexture(entry.oldTexture, entry.newTexture);
    if (!entry.newAlphaMap.empty()) entry.model->replaceAlphaMap(entry.oldAlphaMap, entry.newAlphaMap);
}

// The interface: the menus and their cursors, the ball page's panels, the title, the
// score sheets with their digits and letters, the celebration panels and the
// statistics pages. Each is drawn facing the screen at about the size it was painted,
// so its pictures are never shrunk far and need no halved copies (about 14 MB of the
// peak in play).
bool drawnOnScreen(const std::string& file)
{
    // Looked up by the exact spelling in the manifest, case included. One line covers every entry
    // built on that file, so Glyph.ms3d stands for all 39 glyphs; a new interface file that is not
    // listed here stays TextureUse::World.
    static const std::set<std::string> interfaceFiles{
        "data/Button_Play.ms3d",   "data/MouseCursor.ms3d", "data/SelectBall.ms3d",   "data/TitleScreenOverlay.ms3d",
        "data/TitleScreenScroller.ms3d", "data/ScoreBoard.ms3d", "data/Number0.ms3d", "data/NumberStrike.ms3d",
        "data/NumberSpare.ms3d",   "data/NumberSplit.ms3d", "data/Glyph.ms3d",        "data/Celebration.ms3d",
        "data/Tab_Stats.ms3d",     "data/Tab_Practice.ms3d", "data/Board_Stats.ms3d", "data/Board_Leave.ms3d",
    };
    return interfaceFiles.count(file) > 0;
}

// A name that resolves to nothing and one that resolves but cannot be opened both count as absent.
bool canOpen(const fs::path& gameFolder, const std::string& spelled)
{
    std::optional<fs::path> path = resolvePath(spelled, gameFolder);
    return path && openRegularFile(*path) != nullptr;
}
} // namespace

// The order of these calls is part of the contract with loadAssetModels: the first three add 18,
// 10 and 50 entries, which makes the 78 of kEntriesBeforeBalls. The entries point into the given
// Assets and must not be used after it is gone.
std::vector<AssetEntry> assetManifest(Assets& assets)
{
    std::vector<AssetEntry> entries;
    addMenuButtons(assets, entries);
    addMouseGraphics(assets, entries);
    addSingleModels(assets, entries);
    addNumbers(assets, entries);
    addGlyphs(assets, entries);
    addCelebrations(assets, entries);
    addTabsAndBoards(assets, entries);
    // Done once over the finished list, so the helpers need not know how their models are drawn.
    for (AssetEntry& entry : entries) {
        if (drawnOnScreen(entry.file)) entry.textureUse = TextureUse::Screen;
    }
    return entries;
}

// Makes the same test as the first round of the ball loop in loadAssetModels, so a false here
// means that loop would find no ball at all.
bool ballDesignFound(const fs::path& gameFolder) { return canOpen(gameFolder, formatted("data/ball%04d.bmp", 0)); }

// Keeps the creation order: the manifest's first part, then the balls, then the rest. The ball
// choice is corrected as soon as the number of balls is known.
void loadAssetModels(Assets& assets, int16_t& ballChoice, LoadReporter report, const fs::path& gameFolder)
{
    std::vector<AssetEntry> entries = assetManifest(assets);
    for (size_t i = 0; i < kEntriesBeforeBalls; ++i) loadEntry(entries[i], report, gameFolder);

    assets.ballCount = 0;
    // The limit is tested first, so slot kMaxBalls is never touched. Probing stops at the first
    // gap: with designs 0, 1 and 3 in the folder, ballCount ends at 2 and design 3 is not offered.
    while (assets.ballCount < kMaxBalls && canOpen(gameFolder, formatted("data/ball%04d.bmp", assets.ballCount))) {
        std::string name = formatted("ball%04d.bmp", assets.ballCount);
        Ms3dModel& ball = assets.ballModels[assets.ballCount];
        // Every ball loads the same model file and then takes its own design; for ball 0 the old
        // and new names are equal.
        ball.load(pathForSpelling("data/ball.ms3d", gameFolder).string(), report);
        assets.ballTextureNames[assets.ballCount] = name;
        ball.replaceTexture("ball0000.bmp", name);
        ++assets.ballCount;
    }
    // With 3 balls, a choice of 3 or -1 becomes 0 while 2 is kept. With no balls the choice is
    // also 0, although no loaded ball stands behind it.
    if (ballChoice < 0 || ballChoice >= assets.ballCount) ballChoice = 0;

    for (size_t i = kEntriesBeforeBalls; i < entries.size(); ++i) loadEntry(entries[i], report, gameFolder);
}
