/*
 * Checks the list of models the game creates and what loading does with a folder that lacks most
 * of their files. Each loading test fills a temporary game folder, passes it to loadAssetModels
 * with a ball choice, which the call may change, and reads the results from Assets. Only names,
 * counts and meshes are looked at, not pixels.
 */
#include "fixtures.h"

#include "game/assets.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Shared by the tests that pass countFailure, so a test that reads it sets it to 0 first.
int failures = 0;
void countFailure(const std::string&, const std::string&) { ++failures; }

std::vector<uint8_t> modelNaming(const std::string& texture, const std::string& alphaMap)
{
    ms3d::FileModel file = oneTriangleFile();
    file.materials[0].texture = texture;
    file.materials[0].alphaMap = alphaMap;
    return ms3d::writeFile(file);
}

// A game folder with the shared button and ball files (spelled in other cases than
// the game spells them) and the given ball designs.
struct GameFolder {
    TempFolder folder;
    explicit GameFolder(std::vector<int> balls)
    {
        folder.write("data/button_play.MS3D", modelNaming("Button_Play.bmp", "Button_Play_Mask.bmp"));
        folder.write("data/BALL.ms3d", modelNaming("ball0000.bmp", ""));
        for (int b : balls) {
            char name[32];
            std::snprintf(name, sizeof name, "data/ball%04d.bmp", b);
            // One byte is no valid BMP, but it is enough here: a design counts as a ball because
            // its file exists.
            folder.write(name, std::string("x"));
        }
    }
};

// Leaves out the upper end, so equal ends give an empty list, as the case of no balls needs.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

TEST(Assets, ManifestListsEveryModelOnceInCreationOrder)
{
    auto assets = std::make_unique<Assets>();
    std::vector<AssetEntry> entries = assetManifest(*assets);
    ASSERT_EQ(entries.size(), 148u);
    std::set<std::string> names;
    std::set<Ms3dModel*> models;
    for (const AssetEntry& e : entries) {
        names.insert(e.name);
        models.insert(e.model);
    }
    // As many distinct names and pointers as entries: neither a name nor a model occurs twice.
    EXPECT_EQ(names.size(), 148u);
    EXPECT_EQ(models.size(), 148u);
    EXPECT_EQ(entries[0].name, "playButtonModel");
    EXPECT_EQ(entries[33].model, &assets->pinModel);
    EXPECT_EQ(entries[67].model, &assets->scoreBoardGoldModel);
    EXPECT_EQ(entries[kEntriesBeforeBalls - 1].model, &assets->redLightModels[9]);
    // The positions below add up group sizes: 14 number models, 39 glyphs from +14, 7 entries from
    // the first celebration panel at +53, then the tabs from +60.
    EXPECT_EQ(entries[kEntriesBeforeBalls].model, &assets->numberModels[0]);
    EXPECT_EQ(entries[kEntriesBeforeBalls + 14].model, &assets->glyphModels[0]);
    EXPECT_EQ(entries[kEntriesBeforeBalls + 14 + 39 - 1].model, &assets->glyphModels.back());
    // The celebration panels come last, appended after the glyphs.
    EXPECT_EQ(entries[kEntriesBeforeBalls + 14 + 39].model, &assets->celebrationModels[0]);
    // Then the tabs and boards.
    EXPECT_EQ(entries[kEntriesBeforeBalls + 14 + 39 + 7].model, &assets->statsTabModel);
    EXPECT_EQ(entries.back().model, &assets->splitGroupTabOnModel);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const AssetEntry& e) { return e.file == "data/Button_Play.ms3d"; }),
              28);
}

TEST(Assets, StartUpGoesOnWithWhateverFilesThereAre)
{
    GameFolder game(range(0, 12));
    // Number 12 is missing, so design 13 lies beyond the gap and must not be counted.
    game.folder.write("data/ball0013.bmp", std::string("x"));
    auto assets = std::make_unique<Assets>();
    int16_t ballChoice = 3;
    failures = 0;
    loadAssetModels(*assets, ballChoice, countFailure, game.folder.path());

    // Missing: everything but the 28 button models, ballModel (data/Ball.ms3d is the
    // balls' file) and the 12 balls.
    EXPECT_EQ(failures, 148 - 28 - 1);
    EXPECT_FALSE(assets->ballModel.meshes.empty());
    EXPECT_TRUE(assets->laneModel.meshes.empty());
    EXPECT_EQ(assets->playButtonModel.materials[0].textureFilename, "Button_Play.bmp");
    EXPECT_EQ(assets->playButtonModel.materials[0].alphaFilename, "Button_Play_Mask.bmp");
    // The buttons share one file, which names Button_Play.bmp, so another name here shows that
    // loading gave the model its own. House sizes and volumes are numbered by array index, the
    // mouse pictures from 1: element 4 is Inst5.
    EXPECT_EQ(assets->quitButtonModel.materials[0].textureFilename, "Button_Quit.bmp");
    EXPECT_EQ(assets->houseSizeButtonModels[4].materials[0].textureFilename, "Button_HouseSize4.bmp");
    EXPECT_EQ(assets->musicVolumeButtonModels[5].materials[0].textureFilename, "Button_MusicVolume5.bmp");
    EXPECT_EQ(assets->mouseGraphicInstModels[0].materials[0].textureFilename, "MouseGraphic_Inst1.bmp");
    EXPECT_EQ(assets->mouseGraphicInstModels[4].materials[0].alphaFilename, "MouseGraphic_Inst5_Mask.bmp");
    EXPECT_EQ(assets->mouseGraphicButtonDownModel.materials[0].alphaFilename, "MouseGraphic_Mask.bmp");

    // The first gap ends the balls.
    EXPECT_EQ(assets->ballCount, 12);
    EXPECT_EQ(assets->ballTextureNames[11], "ball0011.bmp");
    // Ball.ms3d names ball0000.bmp, so design 0 alone would not show the swap to each design's own
    // picture; design 7 does.
    EXPECT_EQ(assets->ballModels[0].materials[0].textureFilename, "ball0000.bmp");
    EXPECT_EQ(assets->ballModels[7].materials[0].textureFilename, "ball0007.bmp");
    EXPECT_TRUE(assets->ballModels[12].meshes.empty());
    EXPECT_EQ(ballChoice, 3);
}

TEST(Assets, AtMostFiftyBalls)
{
    // Ten files more than the limit: designs 0 to 49 become balls, 50 to 59 do not.
    GameFolder game(range(0, 60));
    auto assets = std::make_unique<Assets>();
    int16_t ballChoice = 0;
    loadAssetModels(*assets, ballChoice, countFailure, game.folder.path());
    EXPECT_EQ(assets->ballCount, 50);
    EXPECT_EQ(assets->ballTextureNames[49], "ball0049.bmp");
}

TEST(Assets, BallChoiceOutsideTheBallsBecomesZero)
{
    // Valid choices run from 0 to balls - 1: 7 is the last of 8 balls and stays, but is outside 5
    // and becomes 0, as -1 does.
    const struct {
        int balls;
        int16_t stored, expected;
    } cases[] = {{5, 7, 0}, {8, 7, 7}, {0, 0, 0}, {5, -1, 0}};
    for (const auto& c : cases) {
        // A new folder for each case, since designs left over from the 8 balls would be counted in
        // the case of 0.
        GameFolder game(range(0, c.balls));
        auto assets = std::make_unique<Assets>();
        int16_t ballChoice = c.stored;
        loadAssetModels(*assets, ballChoice, countFailure, game.folder.path());
        EXPECT_EQ(assets->ballCount, c.balls);
        EXPECT_EQ(ballChoice, c.expected) << c.balls << " balls, stored " << c.stored;
    }
}

} // namespace
