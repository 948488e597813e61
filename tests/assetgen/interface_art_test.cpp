// The interface art the build generated, read the way the game reads it: every model of
// the manifest names pictures that exist with power-of-two sides once its pictures are
// swapped in; the shared masks fit every picture drawn through them; the models sit
// where the renderer's offsets expect; and the generator paints the same bytes again.
#include "tools/assetgen/interface/interface.h"

#include "base/binary_io.h"
#include "base/paths.h"
#include "game/assets.h"
#include "game/frame_view.h"
#include "models/ms3d_model.h"
#include "render/text.h"
#include "support/temp_folder.h"
#include "tests/assetgen/regeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(KEGRUSH_GAME_DIR);
const fs::path kData = kGame / "data";

const std::vector<std::string> kInterfaceModels{"Button_Play.ms3d", "MouseCursor.ms3d", "SelectBall.ms3d",
    "TitleScreenOverlay.ms3d", "TitleScreenScroller.ms3d", "ScoreBoard.ms3d", "Number0.ms3d", "NumberStrike.ms3d",
    "NumberSpare.ms3d", "NumberSplit.ms3d", "Glyph.ms3d", "Celebration.ms3d",
    "Tab_Stats.ms3d", "Tab_Practice.ms3d",
    "Board_Stats.ms3d", "Board_Leave.ms3d"};

// A 24-bit BMP as grey levels (the mean of its channels), top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<float> level;
    float at(int x, int y) const { return level[static_cast<size_t>(y) * width + x]; }
};

std::optional<Picture> readBmp(const fs::path& path)
{
    auto bytes = readFileBytes(path, 64u << 20);
    if (!bytes || bytes->size() < 54 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return std::nullopt;
    auto i32 = [&](size_t at) {
        return static_cast<int32_t>((*bytes)[at] | (*bytes)[at + 1] << 8 | (*bytes)[at + 2] << 16 | (*bytes)[at + 3] << 24);
    };
    Picture p{i32(18), i32(22), {}};
    if (p.width <= 0 || p.height <= 0 || ((*bytes)[28] | (*bytes)[29] << 8) != 24) return std::nullopt;
    const size_t row = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    const size_t offset = static_cast<size_t>(i32(10));
    if (bytes->size() < offset + row * static_cast<size_t>(p.height)) return std::nullopt;
    p.level.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = &(*bytes)[offset + row * static_cast<size_t>(p.height - 1 - y) + 3 * static_cast<size_t>(x)];
            p.level[static_cast<size_t>(y) * p.width + x] = static_cast<float>(px[0] + px[1] + px[2]) / (3 * 255.0f);
        }
    return p;
}

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

std::vector<std::string> failures;
void recordFailure(const std::string& path, const std::string& failure) { failures.push_back(path + ": " + failure); }

struct Bounds {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Bounds boundsOf(const std::string& file)
{
    Ms3dModel model;
    EXPECT_TRUE(model.load((kData / file).string(), recordFailure)) << file;
    Bounds b;
    for (const Vertex& v : model.vertices) {
        b.minX = std::min(b.minX, v.location[0]), b.maxX = std::max(b.maxX, v.location[0]);
        b.minY = std::min(b.minY, v.location[1]), b.maxY = std::max(b.maxY, v.location[1]);
    }
    return b;
}

TEST(InterfaceArt, EveryManifestModelNamesPicturesThatExist)
{
    failures.clear();
    auto assets = std::make_unique<Assets>();
    int16_t ballChoice = 0;
    loadAssetModels(*assets, ballChoice, recordFailure, kGame);
    for (const std::string& failure : failures)
        for (const std::string& mine : kInterfaceModels)
            EXPECT_EQ(failure.find(mine), std::string::npos) << failure;
    std::set<std::string> checked;
    for (const AssetEntry& entry : assetManifest(*assets)) {
        for (const Material& m : entry.model->materials) {
            for (const std::string& name : {m.textureFilename, m.alphaFilename}) {
                if (name.empty() || !checked.insert(name).second) continue;
                auto path = resolveInside(kData, name);
                ASSERT_TRUE(path) << entry.name << " names " << name << ", which is missing";
                auto picture = readBmp(*path);
                ASSERT_TRUE(picture) << name << " is no 24-bit BMP";
                EXPECT_TRUE(powerOfTwo(picture->width) && powerOfTwo(picture->height))
                    << name << " is " << picture->width << "x" << picture->height;
            }
        }
    }
    // Every swapped-in picture of the interface was among them.
    for (const char* name : {"Button_HouseSize4.bmp", "Button_MusicVolume5.bmp", "MouseGraphic_Inst5_Mask.bmp",
             "MouseGraphic_ButtonDown.bmp", "GameOver_Mask.bmp", "ClickDone.bmp", "HighScores_Mask.bmp",
             "ScoreBoardNewSize_Gold.bmp", "Number9_Mask.bmp", "NumberGutter.bmp", "Glyph_Z.bmp", "Glyph_9_Mask.bmp",
             "Glyph_Percent_Mask.bmp", "Glyph_Dot.bmp", "Celebration_Turkey.bmp", "Celebration_GameOver_Mask.bmp",
             "Celebration_NewHighScore.bmp",
             "Tab_Scores.bmp", "Tab_PracticeOn.bmp", "Tab_Practice_Mask.bmp",
             "Board_Stats_Mask.bmp", "Board_Leave.bmp", "Tab_SplitsOn.bmp"})
        EXPECT_TRUE(checked.count(name)) << name;
}

// Drawn through a mask, a picture adds its colour on top of the darkened scene, so no
// pixel may be brighter than its mask leaves room for: where the mask is white (the
// scene left as it is) the picture must be black, or the button shows a square fringe.
TEST(InterfaceArt, PicturesSharingAMaskStayInsideIt)
{
    struct Shared {
        std::string mask;
        std::vector<std::string> pictures;
    };
    std::vector<Shared> shared{{"Button_Play_Mask.bmp", {"Button_Play.bmp", "Button_HighScores.bmp",
                                    "Button_Options.bmp", "Button_Quit.bmp", "Button_Back.bmp",
                                    "Button_LeftArrow.bmp", "Button_RightArrow.bmp"}},
        {"MouseGraphic_Mask.bmp", {"MouseGraphic.bmp", "MouseGraphic_ButtonDown.bmp"}},
        {"ScoreBoardNewSize_Mask.bmp", {"ScoreBoardNewSize.bmp", "ScoreBoardNewSize_Gold.bmp"}},
        {"Tab_Stats_Mask.bmp",
            {"Tab_Stats.bmp", "Tab_Scores.bmp", "Tab_Spares.bmp", "Tab_SparesOn.bmp", "Tab_Splits.bmp",
                "Tab_SplitsOn.bmp"}},
        {"Tab_Practice_Mask.bmp", {"Tab_Practice.bmp", "Tab_PracticeOn.bmp"}},
        {"Board_Stats_Mask.bmp", {"Board_Stats.bmp"}}, {"Board_Leave_Mask.bmp", {"Board_Leave.bmp"}}};
    for (int i = 0; i <= 4; ++i) shared[0].pictures.push_back("Button_HouseSize" + std::to_string(i) + ".bmp");
    for (int i = 0; i <= 5; ++i) shared[0].pictures.push_back("Button_MusicVolume" + std::to_string(i) + ".bmp");
    EXPECT_EQ(shared[0].pictures.size(), 18u);
    // Each glyph has a mask of its own, to the same rule.
    for (const char* glyph : {"A", "W", "0", "Percent", "Dot"})
        shared.push_back({std::string("Glyph_") + glyph + "_Mask.bmp", {std::string("Glyph_") + glyph + ".bmp"}});
    // So has each celebration panel.
    for (const char* panel : {"Strike", "Spare", "Split", "Gutter", "Turkey", "GameOver", "NewHighScore"})
        shared.push_back({std::string("Celebration_") + panel + "_Mask.bmp", {std::string("Celebration_") + panel + ".bmp"}});
    for (const Shared& s : shared) {
        auto mask = readBmp(kData / s.mask);
        ASSERT_TRUE(mask) << s.mask;
        for (const std::string& name : s.pictures) {
            auto picture = readBmp(kData / name);
            ASSERT_TRUE(picture) << name;
            ASSERT_EQ(picture->width, mask->width) << name;
            ASSERT_EQ(picture->height, mask->height) << name;
            float worst = 0;
            for (size_t i = 0; i < picture->level.size(); ++i)
                worst = std::max(worst, picture->level[i] - (1 - mask->level[i]));
            EXPECT_LT(worst, 0.02f) << name << " shows outside " << s.mask;
        }
    }
    // The buttons are a rounded badge, not the square: corners open, the middle covered.
    auto mask = readBmp(kData / "Button_Play_Mask.bmp");
    EXPECT_GT(mask->at(2, 2), 0.9f);
    EXPECT_GT(mask->at(mask->width - 3, mask->height - 3), 0.5f); // under the soft shadow
    EXPECT_LT(mask->at(mask->width / 2, mask->height / 2), 0.01f);
    EXPECT_LT(mask->at(mask->width / 2, 20), 0.01f);
}

// The end-of-game lines are drawn over whatever the lane shows behind them. Their
// plate keeps the lettering apart from it: over a black scene and over a white one,
// the letters stand at least 4.5:1 above the plate round them (median against
// median, so the antialiased edges count for neither), and little of the scene
// comes through the plate.
TEST(InterfaceArt, GameOverLinesReadOverAnyScene)
{
    for (const char* name : {"GameOver", "ClickDone"}) {
        auto picture = readBmp(kData / (std::string(name) + ".bmp"));
        auto mask = readBmp(kData / (std::string(name) + "_Mask.bmp"));
        ASSERT_TRUE(picture && mask) << name;
        auto median = [](std::vector<float> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::vector<float> throughPlate;
        for (size_t i = 0; i < picture->level.size(); ++i)
            if (mask->level[i] <= 0.3f && picture->level[i] <= 0.35f) throughPlate.push_back(mask->level[i]);
        for (float scene : {0.0f, 1.0f}) {
            std::vector<float> letters, plate;
            for (size_t i = 0; i < picture->level.size(); ++i) {
                if (mask->level[i] > 0.3f) continue; // round the plate: the scene itself
                float shown = scene * mask->level[i] + picture->level[i];
                (picture->level[i] > 0.35f ? letters : plate).push_back(shown);
            }
            ASSERT_GT(letters.size(), 500u) << name;
            ASSERT_GT(plate.size(), letters.size()) << name << ": the plate is wider than its lettering";
            EXPECT_GT((median(letters) + 0.05f) / (median(plate) + 0.05f), 4.5f) << name << " over a scene of " << scene;
        }
        EXPECT_LT(median(throughPlate), 0.15f) << name;
    }
}

TEST(InterfaceArt, ModelsSitWhereTheRendererPutsThem)
{
    failures.clear();
    // The hover square of every button and hint, below and right of the origin.
    Bounds button = boundsOf("Button_Play.ms3d");
    EXPECT_FLOAT_EQ(button.minX, 0);
    EXPECT_FLOAT_EQ(button.maxX, 3.25f);
    EXPECT_FLOAT_EQ(button.minY, -3.25f);
    EXPECT_FLOAT_EQ(button.maxY, 0);
    // The panels: 8 wide from their left edge, centred under the HUD's score sheet at
    // six and three times, and on the ball page over the ball 4 right of the label.
    Bounds panel = boundsOf("SelectBall.ms3d");
    EXPECT_FLOAT_EQ(panel.minX, 0);
    EXPECT_FLOAT_EQ(panel.maxX, 8);
    EXPECT_FLOAT_EQ(panel.maxY, 0);
    EXPECT_FLOAT_EQ(panel.minY, -1);
    // A background tile covers its 16-unit step exactly, round its origin.
    Bounds tile = boundsOf("TitleScreenScroller.ms3d");
    EXPECT_FLOAT_EQ(tile.maxX - tile.minX, 16);
    EXPECT_FLOAT_EQ(tile.maxY - tile.minY, 16);
    EXPECT_FLOAT_EQ(tile.minX, -8);
    EXPECT_FLOAT_EQ(tile.maxY, 8);

    // The sheet holds every mark and total the renderer places, and three digits fit
    // their 3.75 steps.
    Bounds board = boundsOf("ScoreBoard.ms3d"), digit = boundsOf("Number0.ms3d");
    EXPECT_FLOAT_EQ(digit.minX, 0);
    EXPECT_FLOAT_EQ(digit.maxY, 0);
    EXPECT_LE(digit.maxX, 3.75f);
    const float lastMark = 2.7f + 9 * 13.975f + 7 + 6.975f, lastTotal = 2.25f + 14 * 9 + 7 + 7.5f;
    EXPECT_GE(board.minX, -0.001f);
    EXPECT_GT(board.maxX, lastMark + digit.maxX);
    EXPECT_GT(board.maxX, lastTotal + digit.maxX);
    EXPECT_LT(board.minY, -9 + digit.minY);
    for (const char* mark : {"NumberStrike.ms3d", "NumberSpare.ms3d", "NumberSplit.ms3d"}) {
        Bounds b = boundsOf(mark);
        // Within the frame's box round the digit's place: 7 across, above the totals.
        EXPECT_GT(b.minX, -1.75f) << mark;
        EXPECT_LT(b.maxX, 5.25f) << mark;
        EXPECT_GT(b.minY - 2.2f, -9.0f) << mark;
    }
    // A glyph fills its cell, one unit tall and a step of text wide, below and right
    // of the origin.
    Bounds glyph = boundsOf("Glyph.ms3d");
    EXPECT_FLOAT_EQ(glyph.minX, 0);
    EXPECT_FLOAT_EQ(glyph.maxX, kGlyphAdvance);
    EXPECT_FLOAT_EQ(glyph.minY, -1);
    EXPECT_FLOAT_EQ(glyph.maxY, 0);
    // A tab is exactly the area the menus test for its hover and click, below and right
    // of its corner.
    const struct {
        const char* file;
        float width, height;
    } tabs[] = {{"Tab_Stats.ms3d", kStatsTabWidth, kStatsTabHeight},
                {"Tab_Stats.ms3d", kLeaveGroupTabWidth, kLeaveGroupTabHeight},
                {"Tab_Practice.ms3d", kPracticeTabWidth, kPracticeTabHeight}};
    for (const auto& tab : tabs) {
        Bounds b = boundsOf(tab.file);
        EXPECT_FLOAT_EQ(b.minX, 0) << tab.file;
        EXPECT_FLOAT_EQ(b.maxX, tab.width) << tab.file;
        EXPECT_FLOAT_EQ(b.minY, -tab.height) << tab.file;
        EXPECT_FLOAT_EQ(b.maxY, 0) << tab.file;
    }
    // The cursor's tip is its origin.
    Bounds cursor = boundsOf("MouseCursor.ms3d");
    EXPECT_FLOAT_EQ(cursor.minX, 0);
    EXPECT_FLOAT_EQ(cursor.maxY, 0);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The text sets each letter by where its picture has ink (render/text.cpp); a glyph
// painted wider or narrower than that would touch its neighbours or stand apart.
TEST(InterfaceArt, GlyphInkIsWhereTheTextSetsIt)
{
    for (size_t g = 0; g < kGlyphCharacters.size(); ++g) {
        const char c = kGlyphCharacters[g];
        const std::string stem = c == '-' ? "Dash" : c == '%' ? "Percent" : c == '.' ? "Dot" : std::string(1, c);
        auto mask = readBmp(kData / ("Glyph_" + stem + "_Mask.bmp"));
        ASSERT_TRUE(mask) << stem;
        ASSERT_EQ(mask->width, kGlyphPictureWidth);
        int left = mask->width, right = 0;
        for (int x = 0; x < mask->width; ++x)
            for (int y = 0; y < mask->height; ++y)
                if (mask->at(x, y) < 1.0f) left = std::min(left, x), right = std::max(right, x + 1);
        EXPECT_EQ(left, kGlyphInk[g].left) << c;
        EXPECT_EQ(right, kGlyphInk[g].right) << c;
    }
}

TEST(InterfaceArt, EveryQuadFacesTheCamera)
{
    // The title and the HUD look down -z and back faces are culled.
    for (const std::string& file : kInterfaceModels) {
        Ms3dModel model;
        ASSERT_TRUE(model.load((kData / file).string(), recordFailure)) << file;
        for (const Triangle& t : model.triangles) {
            auto p = [&](int k) { return model.vertices[static_cast<size_t>(t.vertexIndices[k])].location; };
            float cross = (p(1)[0] - p(0)[0]) * (p(2)[1] - p(0)[1]) - (p(1)[1] - p(0)[1]) * (p(2)[0] - p(0)[0]);
            EXPECT_GT(cross, 0) << file;
            for (const auto& n : t.vertexNormals) EXPECT_GT(n[2], 0.99f) << file;
        }
    }
}

TEST(InterfaceArt, GeneratingAgainGivesTheSameBytes)
{
    expectSameBytesAsTheBuild(generateInterface, kData, 178u);
}

} // namespace
