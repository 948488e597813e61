// The BMP reader's limits, without an OpenGL context: pictures whose headers claim more
// than the budget or more than their file holds are refused before anything is
// allocated for them, and running out of memory refuses a picture instead of aborting.
#include "bmp_writer.h"

#include "models/texture.h"
#include "support/address_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
    const char* reason; // part of the refusal's text
};

TEST(TextureFile, PicturesOverTheBudgetOrShorterThanTheirPixelsAreRefused)
{
    // 24-bit 64 x 64 needs 12,288 bytes of pixels; this file holds 100 of them.
    const std::vector<uint8_t> cut(100, 0x55);
    const Case cases[] = {
        {"run-length 16384 x 16384 in 1,086 bytes", rle8DecodingTo(16384, 16384), false, "at most 4194304"},
        {"118-byte header claiming 16384 x 16384", bmpClaiming(16384, 16384, 4, 0, 16, std::vector<uint8_t>(64)),
         false, "at most 4194304"},
        {"a top-down picture over the budget", rle8DecodingTo(4096, -2048), false, "at most"},
        {"one pixel over the budget", rle8DecodingTo(2049, 2048), false, "at most"},
        {"uncompressed 64 x 64 holding 100 bytes of pixels", bmpClaiming(64, 64, 24, 0, 0, cut), false,
         "the file has 154 bytes; its 64 x 64 pixels need 12342"},
        {"bit fields claiming more rows than the file has", bmpClaiming(8, 4096, 32, 3, 0, std::vector<uint8_t>(140)),
         false, "the file has"},
        {"no sides", bmpClaiming(0, 16, 24, 0, 0, {}), false, "0 x 16 pixels"},
        {"run-length 2048 x 2048, at the budget, in 1,086 bytes", rle8DecodingTo(2048, 2048), true, ""},
        {"a picture that fits", bmp24(solid(3, 2, {1, 2, 3})), true, ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder.write("picture.bmp", c.bytes);
        std::string why;
        std::optional<TextureImage> image = readBmpImage(file, &why);
        ASSERT_EQ(image.has_value(), c.loads) << why;
        if (!image) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
    std::optional<TextureImage> atBudget = readBmpImage(folder.write("budget.bmp", rle8DecodingTo(2048, 2048)));
    ASSERT_TRUE(atBudget);
    EXPECT_EQ(atBudget->width, 2048);
    EXPECT_EQ(atBudget->height, 2048);
    // The run of colour 7 opens the bottom row; the rest is colour 0.
    EXPECT_EQ(atBudget->rgb[0], 7);
    EXPECT_EQ(atBudget->rgb[3 * 255], 0);
}

TEST(TextureFile, TheGeneratedArtFitsTheBudgetEightTimesOver)
{
    const fs::path data = fs::path(KEGRUSH_GAME_DIR) / "data";
    if (!fs::is_directory(data)) GTEST_SKIP() << "no generated art in " << data;
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".bmp") continue;
        SCOPED_TRACE(entry.path().string());
        std::string why;
        std::optional<TextureImage> image = readBmpImage(entry.path(), &why);
        ASSERT_TRUE(image) << why;
        EXPECT_LE(int64_t{image->width} * image->height * 8, kMaxTexturePixels);
        ++pictures;
    }
    EXPECT_GT(pictures, 50);
}

TEST(TextureFile, RunningOutOfMemoryRefusesThePictureInsteadOfAborting)
{
    if (sanitizedBuild()) GTEST_SKIP() << "no address-space limit under a sanitizer";
    TempFolder folder;
    const fs::path file = folder.write("budget.bmp", rle8DecodingTo(2048, 2048));
    // Room for SDL's surfaces (4 MB at 8 bits, then 12 MB as RGB) but not for the
    // 12 MB copy turned bottom row first.
    const int status = exitStatusUnderAddressLimit(size_t{20} << 20, [&] {
        std::string why;
        if (readBmpImage(file, &why)) return 1;
        std::fprintf(stderr, "refused: %s\n", why.c_str());
        return why.empty() ? 2 : 0;
    });
    EXPECT_EQ(status, 0) << "1: loaded anyway, 2: no reason, negative: ended by that signal";
}

} // namespace
