// Textures and drawing in a real OpenGL context (the test program runs under Xvfb).
#include "bmp_writer.h"
#include "fixtures.h"

#include "game/assets.h"
#include "models/gl_canvas.h"
#include "models/texture.h"
#include "render/asset_textures.h"
#include "support/temp_folder.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 64;

GlCanvas& canvas()
{
    static GlCanvas instance(kSize, kSize, "models_gl_tests");
    return instance;
}

class Gl : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas().ok()) << canvas().error();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glColor3f(1, 1, 1);
        glClearColor(0, 0.5f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    fs::path data() const { return folder.path() / "data"; }
    void writePicture(const std::string& name, const Picture& picture) const
    {
        folder.write("data/" + name, bmp24(picture));
    }
    Rgb pixel(int x, int y) const // y = 0 is the top row of the window
    {
        std::vector<uint8_t> all = canvas().readPixels();
        size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 3;
        return {all[i], all[i + 1], all[i + 2]};
    }
    TempFolder folder;
};

// Texels of a texture as uploaded: the first row is the bottom of the picture.
std::vector<uint8_t> texels(uint32_t texture, int& width, int& height)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> out(static_cast<size_t>(width * height * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return out;
}

std::vector<uint8_t> texels(uint32_t texture)
{
    int w = 0, h = 0;
    return texels(texture, w, h);
}

int countTextureNames()
{
    int count = 0;
    for (GLuint name = 1; name < 2000; ++name) count += glIsTexture(name) == GL_TRUE;
    return count;
}

Picture gradient(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) p.pixels.push_back({uint8_t(40 * x), uint8_t(60 * y), uint8_t(x == y ? 255 : 7)});
    }
    return p;
}

TEST_F(Gl, PictureArrivesBottomRowFirstFromEitherDepth)
{
    // An odd width, so the BMP rows and the texture rows both carry padding.
    Picture picture = gradient(5, 3);
    folder.write("data/deep.bmp", bmp24(picture));
    folder.write("data/Sub/palette.bmp", bmp8(picture));
    uint32_t deep = loadTexture("deep.bmp", data());
    uint32_t palette = loadTexture("sub\\PALETTE.bmp", data());
    ASSERT_NE(deep, 0u);
    ASSERT_NE(palette, 0u);
    int width = 0, height = 0;
    std::vector<uint8_t> got = texels(deep, width, height);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 5; ++x) {
            Rgb expected = picture.at(x, 2 - row);
            size_t i = static_cast<size_t>(row * 5 + x) * 3;
            EXPECT_EQ((Rgb{got[i], got[i + 1], got[i + 2]}), expected) << x << "," << row;
        }
    }
    EXPECT_EQ(texels(palette), got);
}

TEST_F(Gl, MissingOrEscapingNamesGiveNoTexture)
{
    folder.write("outside.bmp", bmp24(solid(2, 2, {1, 2, 3})));
    folder.write("data/inside.bmp", bmp24(solid(2, 2, {1, 2, 3})));
    int before = countTextureNames();
    const std::vector<std::string> names = {"nothing.bmp", "../outside.bmp", "..\\outside.bmp",
                                            (folder.path() / "outside.bmp").string(), ""};
    for (const std::string& name : names) {
        EXPECT_EQ(loadTexture(name, data()), 0u) << name;
    }
    EXPECT_EQ(countTextureNames(), before);
    uint32_t first = loadTexture("inside.bmp", data());
    uint32_t second = loadTexture("INSIDE.BMP", data());
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
}

TEST_F(Gl, SuiteImagesLoadAndFamiliesGiveIdenticalTexels)
{
    const fs::path good = fs::path(KEGRUSH_TESTDATA) / "bmpsuite" / "good";
    std::map<std::string, std::vector<uint8_t>> byName;
    for (const fs::directory_entry& entry : fs::directory_iterator(good)) {
        SDL_Surface* probe = SDL_LoadBMP(entry.path().c_str());
        if (!probe) continue; // only what SDL itself reads
        int expectedWidth = probe->w, expectedHeight = probe->h;
        SDL_FreeSurface(probe);
        uint32_t texture = loadTexture(entry.path().filename().string(), good);
        ASSERT_NE(texture, 0u) << entry.path();
        int width = 0, height = 0;
        byName[entry.path().stem().string()] = texels(texture, width, height);
        EXPECT_EQ(width, expectedWidth) << entry.path();
        EXPECT_EQ(height, expectedHeight) << entry.path();
    }
    ASSERT_TRUE(byName.count("rgb24") && byName.count("pal8"));
    const std::vector<std::vector<std::string>> families = {
        {"rgb24", "rgb24pal", "rgb32", "rgb32bfdef"},
        {"pal8", "pal8-0", "pal8rle", "pal8topdown", "pal8os2", "pal8v4", "pal8v5"},
        {"pal4", "pal4rle"},
        {"pal1", "pal1wb"},
        {"rgb16", "rgb16bfdef"},
        {"rgb16-565", "rgb16-565pal"},
    };
    for (const auto& family : families) {
        for (const std::string& member : family) {
            if (!byName.count(member)) continue;
            EXPECT_EQ(byName[member], byName[family[0]]) << member << " differs from " << family[0];
        }
    }
    // rgb24.bmp stores its bottom row first: texel row 0 is its first stored row.
    std::vector<uint8_t> file = readAll(good / "rgb24.bmp");
    const std::vector<uint8_t>& rgb24 = byName["rgb24"];
    for (size_t x = 0; x < 127; ++x) {
        ASSERT_EQ(rgb24[x * 3 + 0], file[54 + x * 3 + 2]) << x;
        ASSERT_EQ(rgb24[x * 3 + 2], file[54 + x * 3 + 0]) << x;
    }
}

TEST_F(Gl, DamagedFilesGiveNoTextureOrATexture)
{
    const fs::path bad = fs::path(KEGRUSH_TESTDATA) / "bmpsuite" / "bad";
    int loaded = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(bad)) {
        uint32_t texture = loadTexture(entry.path().filename().string(), bad);
        if (texture != 0) {
            ++loaded;
            EXPECT_EQ(glIsTexture(texture), GL_TRUE);
        }
    }
    SUCCEED() << loaded << " damaged files gave a picture";
}

// A square from (-h, -h) to (h, h) at z = 0; texture coordinates as a modelling tool
// writes them (t = 0 at the top of the picture).
ms3d::FileModel square(float h, const std::string& texture, const std::string& alphaMap)
{
    ms3d::FileModel file;
    file.vertices = {{0, {-h, -h, 0}, -1, 0}, {0, {h, -h, 0}, -1, 0}, {0, {h, h, 0}, -1, 0}, {0, {-h, h, 0}, -1, 0}};
    auto triangle = [](std::array<uint16_t, 3> v, ms3d::Vec3 s, ms3d::Vec3 t) {
        ms3d::FileTriangle tri;
        tri.vertexIndices = v;
        tri.vertexNormals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
        tri.s = s;
        tri.t = t;
        return tri;
    };
    file.triangles = {triangle({0, 1, 2}, {0, 1, 1}, {1, 1, 0}), triangle({0, 2, 3}, {0, 1, 0}, {1, 0, 0})};
    file.groups = {{0, "Square", {0, 1}, 0}};
    ms3d::FileMaterial material;
    material.ambient = {1, 1, 1, 1};
    material.diffuse = {1, 1, 1, 1};
    material.texture = texture;
    material.alphaMap = alphaMap;
    file.materials = {material};
    return file;
}

TEST_F(Gl, NormalDrawShowsThePictureTheRightWayUp)
{
    // 16 x 16, so linear filtering near the test points never reaches the wrapped edge.
    Picture picture = solid(16, 16, {255, 0, 0});
    for (size_t i = 128; i < 256; ++i) picture.pixels[i] = {0, 0, 255}; // bottom half blue
    writePicture("updown.bmp", picture);
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(1, "updown.bmp", ""))), "");
    model.loadTextures(data());
    model.draw(DrawMode::Normal);
    EXPECT_EQ(pixel(32, 8), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(32, 56), (Rgb{0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The copies are culled each at its own place: here the model's own place is off the
// screen, to the right, and both copies are on it.
TEST_F(Gl, CopiesDrawAsSeparateDrawsAtTheirOffsets)
{
    Picture picture = solid(16, 16, {255, 0, 0});
    for (size_t i = 128; i < 256; ++i) picture.pixels[i] = {0, 0, 255};
    writePicture("updown.bmp", picture);
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(0.25f, "updown.bmp", ""))), "");
    model.loadTextures(data());
    const std::vector<Vec3f> offsets{{-3.5f, 0, 0}, {-2.5f, 0.5f, 0}, {-6, 0, 0}};
    glTranslatef(3, 0, 0);
    for (const Vec3f& offset : offsets) {
        glPushMatrix();
        glTranslatef(offset[0], offset[1], offset[2]);
        model.draw();
        glPopMatrix();
    }
    const std::vector<uint8_t> separate = canvas().readPixels();
    EXPECT_EQ(pixel(16, 28), (Rgb{255, 0, 0})); // the first copy, left of the middle
    EXPECT_EQ(pixel(48, 12), (Rgb{255, 0, 0})); // the second, to the right and higher

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.drawCopies(offsets);
    EXPECT_EQ(canvas().readPixels(), separate);
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 3); // the current matrix as it was
}

// A mesh wholly on the cut-off side of a clip plane is skipped; one on the kept side,
// or across the plane, is drawn, however the plane and the model were placed.
TEST_F(Gl, ClipPlaneCutsOffWhatLiesWhollyBeyondIt)
{
    writePicture("white.bmp", solid(4, 4, {255, 255, 255}));
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(0.2f, "white.bmp", ""))), "");
    model.loadTextures(data());
    glPushMatrix();
    glTranslatef(0.1f, 0, 0);
    const GLdouble keepRightOfTheMiddle[4] = {1, 0, 0, 0.1};
    glClipPlane(GL_CLIP_PLANE0, keepRightOfTheMiddle);
    glPopMatrix();
    glEnable(GL_CLIP_PLANE0);
    glTranslatef(0.5f, 0.5f, 0);
    model.drawCopies(std::vector<Vec3f>{{0, 0, 0}, {-0.5f, -0.5f, 0}, {-1, -1, 0}});
    glDisable(GL_CLIP_PLANE0);
    const Rgb white{255, 255, 255}, background{0, 128, 0};
    EXPECT_EQ(pixel(48, 16), white);      // wholly kept
    EXPECT_EQ(pixel(36, 32), white);      // across the plane: its kept part
    EXPECT_EQ(pixel(28, 32), background); // and its part cut off
    EXPECT_EQ(pixel(16, 48), background); // wholly cut off
}

TEST_F(Gl, BlackDrawsASilhouetteAndRestoresTexturing)
{
    writePicture("white.bmp", solid(4, 4, {255, 255, 255}));
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(0.5f, "white.bmp", ""))), "");
    model.loadTextures(data());
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (bool textured : {true, false}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        model.draw(DrawMode::Black);
        EXPECT_EQ(pixel(32, 32), (Rgb{0, 0, 0}));
        EXPECT_EQ(pixel(2, 2), (Rgb{0, 128, 0}));
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, textured);
    }
    glDisable(GL_LIGHTING);
}

TEST_F(Gl, AdditiveAddsAndLeavesBlendingOff)
{
    writePicture("red.bmp", solid(4, 4, {255, 0, 0}));
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(1, "red.bmp", ""))), "");
    model.loadTextures(data());
    glEnable(GL_BLEND);
    model.draw(DrawMode::Additive);
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 128, 0}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Gl, MaskKeepsTheBackgroundWhereItIsWhite)
{
    // Left half of the mask white (transparent), right half black (the object);
    // the colour image is black where the object is not.
    Picture mask = solid(16, 16, {0, 0, 0});
    Picture colour = solid(16, 16, {255, 0, 0});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            mask.pixels[static_cast<size_t>(y * 16 + x)] = {255, 255, 255};
            colour.pixels[static_cast<size_t>(y * 16 + x)] = {0, 0, 0};
        }
    }
    writePicture("Face.bmp", colour);
    writePicture("Face_Mask.bmp", mask);
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(1, "Face.bmp", "Face_Mask.bmp"))), "");
    model.loadTextures(data());
    ASSERT_NE(model.materials[0].alphaTexture, 0u);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    model.draw(DrawMode::Normal);
    EXPECT_EQ(pixel(8, 32), (Rgb{0, 128, 0}));
    EXPECT_EQ(pixel(56, 32), (Rgb{255, 0, 0}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// A quarter mask gives background * mask + colour, whether the pictures merge into one
// pass (same size, grey mask) or keep the two passes (a mask of another size).
TEST_F(Gl, GreyMaskAddsTheColourToPartOfTheBackgroundInOneOrTwoPasses)
{
    struct Case {
        int maskSide;
        bool merged;
    };
    for (const Case& c : {Case{16, true}, Case{8, false}}) {
        SCOPED_TRACE(c.maskSide);
        writePicture("Half.bmp", solid(16, 16, {60, 0, 0}));
        writePicture("Half_Mask.bmp", solid(c.maskSide, c.maskSide, {64, 64, 64}));
        Ms3dModel model;
        ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(1, "Half.bmp", "Half_Mask.bmp"))), "");
        model.loadTextures(data());
        EXPECT_EQ(model.materials[0].coverTexture != 0, c.merged);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        model.draw(DrawMode::Normal);
        const Rgb seen = pixel(32, 32);
        EXPECT_NEAR(seen[0], 60, 1);
        EXPECT_NEAR(seen[1], 32, 1);
        EXPECT_EQ(seen[2], 0);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        model.freeTextures();
    }
}

TEST_F(Gl, ReplaceFreeAndReloadTextures)
{
    writePicture("Button_Play.bmp", solid(2, 2, {255, 0, 0}));
    writePicture("Button_Quit.bmp", solid(2, 2, {0, 0, 255}));
    writePicture("Mask.bmp", solid(2, 2, {0, 0, 0}));
    ms3d::FileModel file = square(1, "Button_Play.bmp", "Mask.bmp");
    file.materials.push_back(file.materials[0]);
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");
    model.loadTextures(data());
    model.replaceTexture("button_play.bmp", "Button_Quit.bmp");
    EXPECT_EQ(model.materials[0].textureFilename, "Button_Quit.bmp");
    EXPECT_EQ(model.materials[1].textureFilename, "Button_Quit.bmp");
    // The old picture stays until the textures are loaded again.
    EXPECT_EQ(texels(model.materials[0].texture)[0], 255);

    std::vector<uint32_t> old = {model.materials[0].texture, model.materials[0].alphaTexture};
    model.freeTextures();
    EXPECT_EQ(model.materials[0].texture, 0u);
    EXPECT_EQ(model.materials[0].alphaTexture, 0u);
    for (uint32_t name : old) EXPECT_FALSE(glIsTexture(name));
    model.loadTextures(data());
    EXPECT_EQ(texels(model.materials[1].texture)[2], 255);
}

TEST_F(Gl, MaterialsNamingOneFileShareOneTextureFreedOnce)
{
    // 300 materials of one model, as a 110 KB file can hold: the picture and the mask
    // are each read and uploaded once, whatever the spelling of their names, and
    // merged into one cover texture once.
    writePicture("Wood.bmp", solid(16, 16, {255, 0, 0}));
    writePicture("Wood_Mask.bmp", solid(16, 16, {0, 0, 0}));
    ms3d::FileModel file = square(1, "Wood.bmp", "Wood_Mask.bmp");
    const char* spellings[] = {"Wood.bmp", "WOOD.BMP", ".\\wood.bmp"};
    for (int i = 1; i < 300; ++i) {
        file.materials.push_back(file.materials[0]);
        file.materials.back().texture = spellings[i % 3];
    }
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");
    const int before = countTextureNames();
    model.loadTextures(data());
    EXPECT_EQ(countTextureNames(), before + 3);
    for (const Material& material : model.materials) {
        EXPECT_EQ(material.texture, model.materials[0].texture);
        EXPECT_EQ(material.alphaTexture, model.materials[0].alphaTexture);
    }
    EXPECT_NE(model.materials[0].texture, model.materials[0].alphaTexture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    model.draw(DrawMode::Normal);
    EXPECT_EQ(pixel(32, 32), (Rgb{255, 0, 0}));

    // Freed once each; the next load uploads the picture again.
    const uint32_t picture = model.materials[0].texture;
    model.freeTextures();
    EXPECT_EQ(countTextureNames(), before);
    EXPECT_FALSE(glIsTexture(picture));
    model.loadTextures(data());
    EXPECT_EQ(countTextureNames(), before + 3);
    model.freeTextures();
}

TEST_F(Gl, ModelsSharingTexturesUploadEachFileOnceUntilTheLastLetsGo)
{
    // Three models as the game's ball wears a design: two name Ball1, one Ball2 with the
    // same mask; the swap to Ball2 takes the texture already there.
    writePicture("Ball1.bmp", solid(4, 4, {255, 0, 0}));
    writePicture("Ball2.bmp", solid(4, 4, {0, 0, 255}));
    writePicture("Ball_Mask.bmp", solid(4, 4, {0, 0, 0}));
    SharedTextures shared;
    std::array<Ms3dModel, 3> models;
    const char* pictures[] = {"Ball1.bmp", "ball1.BMP", "Ball2.bmp"};
    const int before = countTextureNames();
    for (size_t i = 0; i < models.size(); ++i) {
        ASSERT_EQ(models[i].loadFromBytes(ms3d::writeFile(square(1, pictures[i], "Ball_Mask.bmp"))), "");
        models[i].sharedTextures = &shared;
        models[i].loadTextures(data());
    }
    // The three pictures, and one merged one-pass texture for each picture and mask.
    EXPECT_EQ(countTextureNames(), before + 3 + 2);
    EXPECT_EQ(models[0].materials[0].texture, models[1].materials[0].texture);
    EXPECT_EQ(models[0].materials[0].alphaTexture, models[2].materials[0].alphaTexture);
    EXPECT_NE(models[0].materials[0].coverTexture, 0u);
    EXPECT_EQ(models[0].materials[0].coverTexture, models[1].materials[0].coverTexture);

    models[1].replaceTexture("Ball1.bmp", "Ball2.bmp");
    models[1].freeTextures();
    models[1].loadTextures(data());
    EXPECT_EQ(countTextureNames(), before + 3 + 2);
    EXPECT_EQ(models[1].materials[0].texture, models[2].materials[0].texture);
    EXPECT_EQ(models[1].materials[0].coverTexture, models[2].materials[0].coverTexture);
    EXPECT_EQ(texels(models[0].materials[0].texture)[0], 255); // still Ball1's

    const uint32_t ball1 = models[0].materials[0].texture;
    const uint32_t ball1Cover = models[0].materials[0].coverTexture;
    models[0].freeTextures();
    EXPECT_FALSE(glIsTexture(ball1));
    EXPECT_FALSE(glIsTexture(ball1Cover));
    EXPECT_EQ(countTextureNames(), before + 2 + 1);
    models[1].freeTextures();
    models[2].freeTextures();
    EXPECT_EQ(countTextureNames(), before);
    EXPECT_TRUE(shared.byFile.empty());
    EXPECT_TRUE(shared.covers.empty());
}

TEST_F(Gl, TexturePassUploadsAFileTheManifestNamesManyTimesOnce)
{
    // Every menu button takes the play button's model and its mask.
    folder.write("data/Button_Play.ms3d", ms3d::writeFile(square(1, "Button_Play.bmp", "Button_Play_Mask.bmp")));
    folder.write("data/Ball.ms3d", ms3d::writeFile(square(1, "ball0000.bmp", "")));
    writePicture("Button_Play_Mask.bmp", solid(2, 2, {0, 0, 0}));
    writePicture("ball0000.bmp", solid(2, 2, {9, 9, 9}));
    auto assets = std::make_unique<Assets>();
    int16_t ballChoice = 0;
    loadAssetModels(*assets, ballChoice, nullptr, folder.path());
    const int before = countTextureNames();
    loadAllTextures(*assets, folder.path());
    EXPECT_EQ(countTextureNames(), before + 2); // the mask and the one ball design
    EXPECT_EQ(assets->quitButtonModel.materials[0].alphaTexture, assets->playButtonModel.materials[0].alphaTexture);
    // The ball page's ball takes the design the ball in play wears, once it shows it.
    EXPECT_EQ(assets->ballModels[0].materials[0].texture, 0u);
    wearOnlyBallDesign(*assets, 0);
    EXPECT_EQ(countTextureNames(), before + 2);
    EXPECT_EQ(assets->ballModel.materials[0].texture, assets->ballModels[0].materials[0].texture);
}

TEST_F(Gl, GreyPicturesAreKeptAsLuminanceAndDrawTheSameGrey)
{
    // One pixel off grey (a colour picture that is nearly grey) keeps it RGB.
    Picture nearlyGrey = solid(4, 4, {128, 128, 128});
    nearlyGrey.pixels[15] = {128, 129, 128};
    writePicture("grey.bmp", solid(4, 4, {128, 128, 128}));
    writePicture("nearly.bmp", nearlyGrey);
    for (const auto& [name, stored] : {std::pair{"grey.bmp", GLint{GL_LUMINANCE8}}, std::pair{"nearly.bmp", GLint{3}}}) {
        GLuint texture = loadTexture(name, data());
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, stored) << name;
        glDeleteTextures(1, &texture);
    }
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(square(1, "grey.bmp", ""))), "");
    model.loadTextures(data());
    model.draw(DrawMode::Normal);
    EXPECT_EQ(pixel(32, 32), (Rgb{128, 128, 128}));
    model.freeTextures();
}

TEST_F(Gl, RefusedPicturesGiveNoTextureAndAreReadOnce)
{
    folder.write("data/Huge.bmp", rle8DecodingTo(16384, 16384));
    folder.write("data/Short.bmp", bmpClaiming(16384, 16384, 4, 0, 16, std::vector<uint8_t>(64)));
    ms3d::FileModel file = square(1, "Huge.bmp", "Short.bmp");
    for (int i = 1; i < 300; ++i) file.materials.push_back(file.materials[0]);
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");
    const int before = countTextureNames();
    testing::internal::CaptureStderr();
    model.loadTextures(data());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countTextureNames(), before);
    for (const Material& material : model.materials) {
        EXPECT_EQ(material.texture, 0u);
        EXPECT_EQ(material.alphaTexture, 0u);
    }
    // One line for each file, not one for each material.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("Huge.bmp\" left out: 16384 x 16384 pixels"), std::string::npos) << said;
}

TEST_F(Gl, EmptyModelDrawsNothingAndKeepsTexturing)
{
    Ms3dModel empty;
    glEnable(GL_TEXTURE_2D);
    empty.draw(DrawMode::Black);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(pixel(32, 32), (Rgb{0, 128, 0}));
}

} // namespace

namespace {
TEST_F(Gl, TexturePassLeavesMissingPicturesUntextured)
{
    ms3d::FileModel button = square(1, "Button_Play.bmp", "Button_Play_Mask.bmp");
    folder.write("data/Button_Play.ms3d", ms3d::writeFile(button));
    folder.write("data/Ball.ms3d", ms3d::writeFile(square(1, "ball0000.bmp", "")));
    writePicture("button_play.bmp", solid(2, 2, {9, 9, 9}));
    writePicture("Ball0000.bmp", solid(2, 2, {9, 9, 9}));
    writePicture("ball0001.bmp", solid(2, 2, {9, 9, 9}));
    // A model of the manifest loaded after the balls.
    folder.write("data/NumberSplit.ms3d", ms3d::writeFile(square(1, "NumberSplit.bmp", "")));
    writePicture("NumberSplit.bmp", solid(2, 2, {9, 9, 9}));
    auto assets = std::make_unique<Assets>();
    int16_t ballChoice = 0;
    loadAssetModels(*assets, ballChoice, nullptr, folder.path());
    loadAllTextures(*assets, folder.path());
    EXPECT_NE(assets->playButtonModel.materials[0].texture, 0u);
    EXPECT_EQ(assets->playButtonModel.materials[0].alphaTexture, 0u);
    EXPECT_EQ(assets->quitButtonModel.materials[0].texture, 0u);
    ASSERT_EQ(assets->ballCount, 2);
    EXPECT_NE(assets->ballModel.materials[0].texture, 0u);
    EXPECT_NE(assets->numberModels[13].materials[0].texture, 0u);

    // The ball page shows one design at a time; the one it showed before lets go of
    // its picture, unless the ball in play wears it.
    const int before = countTextureNames();
    wearOnlyBallDesign(*assets, 1);
    const uint32_t design1 = assets->ballModels[1].materials[0].texture;
    EXPECT_NE(design1, 0u);
    EXPECT_EQ(assets->ballModels[0].materials[0].texture, 0u);
    EXPECT_EQ(countTextureNames(), before + 1);
    wearOnlyBallDesign(*assets, 0);
    EXPECT_EQ(assets->ballModels[1].materials[0].texture, 0u);
    EXPECT_FALSE(glIsTexture(design1));
    EXPECT_EQ(assets->ballModels[0].materials[0].texture, assets->ballModel.materials[0].texture);
    EXPECT_EQ(countTextureNames(), before);
}

// Once every model is loaded, a colour and mask that only feed one-pass textures are
// let go of, and the masked material draws the same from its merged texture alone; a
// picture another model shows unmasked stays.
TEST_F(Gl, MergedPicturesAreLetGoOfAndTheMaskedDrawStaysTheSame)
{
    writePicture("Face.bmp", solid(16, 16, {60, 0, 0}));
    writePicture("Face_Mask.bmp", solid(16, 16, {64, 64, 64}));
    SharedTextures shared;
    Ms3dModel masked, plain;
    ASSERT_EQ(masked.loadFromBytes(ms3d::writeFile(square(1, "Face.bmp", "Face_Mask.bmp"))), "");
    ASSERT_EQ(plain.loadFromBytes(ms3d::writeFile(square(1, "face.BMP", ""))), "");
    for (Ms3dModel* model : {&masked, &plain}) model->sharedTextures = &shared;
    masked.loadTextures(data());
    plain.loadTextures(data());
    const uint32_t colour = masked.materials[0].texture;
    const uint32_t mask = masked.materials[0].alphaTexture;
    masked.letGoOfMergedPictures();
    EXPECT_EQ(masked.materials[0].texture, 0u);
    EXPECT_EQ(masked.materials[0].alphaTexture, 0u);
    EXPECT_NE(masked.materials[0].coverTexture, 0u);
    EXPECT_FALSE(glIsTexture(mask));
    EXPECT_TRUE(glIsTexture(colour)); // the plain model still shows it
    EXPECT_EQ(plain.materials[0].texture, colour);

    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    masked.draw(DrawMode::Normal);
    const Rgb seen = pixel(32, 32);
    EXPECT_NEAR(seen[0], 60, 1);
    EXPECT_NEAR(seen[1], 32, 1);
    EXPECT_EQ(seen[2], 0);

    for (Ms3dModel* model : {&masked, &plain}) model->freeTextures();
    EXPECT_TRUE(shared.byFile.empty());
    EXPECT_TRUE(shared.covers.empty());
}
} // namespace

namespace {
// Single black and white texels, so any pixel that shows one texel shows 0 or 255.
Picture checkerboard(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t level = (x + y) % 2 ? 255 : 0;
            p.pixels.push_back({level, level, level});
        }
    }
    return p;
}

// The picture over the window's top-left `pixels` x `pixels`, replacing the colour.
void drawShrunk(uint32_t texture, int pixels)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float right = -1 + 2.0f * static_cast<float>(pixels) / kSize;
    const float bottom = 1 - 2.0f * static_cast<float>(pixels) / kSize;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, bottom);
    glTexCoord2f(1, 0), glVertex2f(right, bottom);
    glTexCoord2f(1, 1), glVertex2f(right, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
}

GLint levelWidth(uint32_t texture, int level)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

// The far floor is this picture shrunk: each pixel must show the mean of the texels it
// covers, not one of them (which one changes with every inch the camera moves). A
// chain that stops short of 1 x 1 leaves the texture incomplete, drawn untextured.
TEST_F(Gl, ShrunkPictureShowsTheMeanOfItsTexels)
{
    for (bool grey : {false, true}) {
        Picture board = checkerboard(32, 16);
        if (!grey) board.pixels[0] = {0, 0, 1}; // not grey: uploaded as RGB
        writePicture("board.bmp", board);
        const uint32_t texture = loadTexture("board.bmp", data());
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(levelWidth(texture, 5), 1) << grey;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawShrunk(texture, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const Rgb shown = pixel(x, y);
                EXPECT_NEAR(shown[0], 128, 16) << grey << " " << x << "," << y;
                EXPECT_NEAR(shown[2], 128, 16) << grey << " " << x << "," << y;
            }
        }
        releaseTextures({texture});
    }
}

// An interface picture is drawn at about its painted size: it keeps its one level,
// where the same picture for the world gets its chain.
TEST_F(Gl, PictureForTheScreenKeepsItsOneLevel)
{
    writePicture("board.bmp", checkerboard(32, 16));
    const uint32_t screen = loadTexture("board.bmp", data(), TextureUse::Screen);
    ASSERT_NE(screen, 0u);
    EXPECT_EQ(levelWidth(screen, 1), 0);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    const uint32_t world = loadTexture("board.bmp", data(), TextureUse::World);
    EXPECT_EQ(levelWidth(world, 1), 16);
    releaseTextures({screen, world});
}

// GLU would rescale a picture whose sides are not powers of two to build its chain:
// such a picture keeps its texels and its one level.
TEST_F(Gl, PictureOfOtherSidesKeepsItsOneLevel)
{
    writePicture("odd.bmp", checkerboard(6, 4));
    const uint32_t texture = loadTexture("odd.bmp", data());
    ASSERT_NE(texture, 0u);
    int width = 0, height = 0;
    const std::vector<uint8_t> got = texels(texture, width, height);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(got[0], 255); // the bottom row's first texel: (0, 3) of the picture
    EXPECT_EQ(got[3], 0);
    EXPECT_EQ(levelWidth(texture, 1), 0);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    releaseTextures({texture});
}
} // namespace
