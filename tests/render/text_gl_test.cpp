// Lines of text from the generated glyphs, drawn in a real OpenGL context under Xvfb
// over a grey ground in the HUD's space: each character's cell shows ink or stays
// ground, and nothing is drawn outside the width textWidth gives.
#include "game/assets.h"
#include "models/gl_canvas.h"
#include "render/asset_textures.h"
#include "render/text.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint8_t kGround = 128;

GlCanvas& canvas()
{
    static GlCanvas instance(kWidth, kHeight, "text_gl_tests");
    return instance;
}

// The glyphs and their pictures, loaded once: the whole manifest, as the game does.
Assets& gameAssets()
{
    static std::unique_ptr<Assets> assets = [] {
        auto loaded = std::make_unique<Assets>();
        int16_t ballChoice = 0;
        loadAssetModels(*loaded, ballChoice, nullptr, KEGRUSH_GAME_DIR);
        loadAllTextures(*loaded, KEGRUSH_GAME_DIR);
        return loaded;
    }();
    return *assets;
}

// A window rectangle, top row 0, right and bottom edges excluded.
struct Box {
    int left, top, right, bottom;
};

class TextGl : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas().ok()) << canvas().error();
        initRenderState();
        resizeViewport(kWidth, kHeight);
        ASSERT_FALSE(gameAssets().glyphModels[0].meshes.empty()) << "no Glyph.ms3d in " << KEGRUSH_GAME_DIR;
    }

    // The HUD's look-at space, as the game frame leaves it for the score sheet.
    void draw(const std::string& text, float x, float y, float height)
    {
        glClearColor(kGround / 255.0f, kGround / 255.0f, kGround / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 0.5f);
        glLoadIdentity();
        gluLookAt(0, 25, 90, 0, 25, 0, 0, 1, 0);
        drawText(gameAssets(), text, x, y, height);
        pixels = canvas().readPixels();
    }

    // The window rectangle between two corners of the HUD's plane.
    static Box project(float x0, float yTop, float x1, float yBottom)
    {
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        auto window = [&](float x, float y) {
            GLdouble wx, wy, wz;
            gluProject(x, y, 0, modelview, projection, viewport, &wx, &wy, &wz);
            return std::array<int, 2>{static_cast<int>(std::lround(wx)), kHeight - static_cast<int>(std::lround(wy))};
        };
        auto [left, top] = window(x0, yTop);
        auto [right, bottom] = window(x1, yBottom);
        return {left, top, right, bottom};
    }

    bool inked(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(pixels[i + c] - kGround) > 2) return true;
        return false;
    }

    int inkIn(const Box& box) const
    {
        int count = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, kHeight); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, kWidth); ++x) count += inked(x, y);
        return count;
    }

    int inkOutside(const Box& box) const
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) count += inked(x, y);
        return count;
    }

    std::vector<uint8_t> pixels;
};

// Every character has its own place in the line, as wide as the line grows by it: a
// glyph inks it, a space or a character without a glyph leaves it as the ground, and the
// line stays inside textWidth and its height.
TEST_F(TextGl, EachCharacterInksItsOwnCellAndNothingOutsideTheLine)
{
    const struct {
        std::string text;
        float x, y, height;
    } cases[] = {
        {"PLAYER 1", -20, 30, 4},
        {"3-6-10", 10, 50, 3},
        {"MADE 3  MISSED 1", -45, 10, 2.5f},
        {"99.5%", -5, 0, 6},
        {"a?B", 0, 40, 4}, // lower case and "?" have no glyphs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        draw(c.text, c.x, c.y, c.height);
        EXPECT_EQ(inkOutside(project(c.x, c.y, c.x + textWidth(c.text, c.height), c.y - c.height)), 0);
        for (size_t i = 0; i < c.text.size(); ++i) {
            const std::string_view line = c.text;
            const float left = c.x + textWidth(line.substr(0, i), c.height);
            const float right = c.x + textWidth(line.substr(0, i + 1), c.height);
            // A pixel in from the place's sides, where the neighbours' edges cannot reach.
            Box box = project(left, c.y, right, c.y - c.height);
            box = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
            const bool hasGlyph = kGlyphCharacters.find(c.text[i]) != std::string_view::npos;
            if (hasGlyph) EXPECT_GT(inkIn(box), 10) << "no ink for '" << c.text[i] << "' at " << i;
            else EXPECT_EQ(inkIn(box), 0) << "ink for '" << c.text[i] << "' at " << i;
        }
    }
}

TEST_F(TextGl, AnEmptyLineDrawsNothing)
{
    draw("", 0, 25, 5);
    EXPECT_EQ(inkOutside({0, 0, 0, 0}), 0);
    EXPECT_EQ(textWidth("", 5), 0);
}

// textWidth is the line's full width for centring: each letter adds its own width, a
// narrow one less than a wide one and about its picture's cell at most, a space and
// an unknown character half a cell; it scales with the height.
TEST(TextWidth, EachLetterAddsItsOwnWidthAndTheLineScalesWithTheHeight)
{
    EXPECT_LT(textWidth("I", 4), 0.6f * textWidth("W", 4));
    EXPECT_LT(textWidth("1", 4), textWidth("4", 4));
    EXPECT_LE(textWidth("W", 4), 1.05f * kGlyphAdvance * 4) << "about its picture's cell, a pixel for the filtering";
    EXPECT_FLOAT_EQ(textWidth(" ", 4), 0.5f * kGlyphAdvance * 4);
    EXPECT_FLOAT_EQ(textWidth("?", 4), textWidth(" ", 4));
    EXPECT_FLOAT_EQ(textWidth("PLAYER 1", 4), textWidth("PLAYER", 4) + textWidth(" ", 4) + textWidth("1", 4));
    EXPECT_FLOAT_EQ(textWidth("PLAYER 12", 2), textWidth("PLAYER 12", 4) / 2);
    EXPECT_LT(textWidth("PLAYER 1", 4), 8 * kGlyphAdvance * 4) << "tighter than a cell a letter";
}
} // namespace
