/*
 * Turns UTF-8 strings into FreeType glyphs and blends their coverage into an image. measure and
 * draw walk the string alike, skipping characters that fail to load and adding up advances, so
 * drawCentred can place text by its measured width. No kerning is applied. The const methods still
 * change the shared face's size and glyph slot, so one Font must not be used from two threads at
 * once.
 */
#include "tools/assetgen/common/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <vector>

// The face belongs to the library, so it is released first.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {
constexpr char kFontFolder[] = KEGRUSH_FONT_FOLDER "/";

// The lead byte tells how many continuation bytes follow, six bits apiece. For C3 A9, extra is 1,
// the lead leaves 3, and 3 * 64 + 0x29 gives 0xE9. A sequence cut short by the end of the string
// yields the bits gathered so far.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t code = extra == 0 ? c : c & (0x3Fu >> extra);
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i) code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        out.push_back(code);
    }
    return out;
}
} // namespace

Font::Font(const std::string& fileName) : impl_(std::make_unique<Impl>())
{
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType did not start");
    std::string path = std::string(kFontFolder) + fileName;
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        // A constructor that throws gets no destructor call, so the library has to be released
        // here.
        FT_Done_FreeType(impl_->library);
        throw std::runtime_error("cannot open the font " + path);
    }
}

Font::~Font()
{
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
}

float Font::measure(const std::string& text, int pixelSize) const
{
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    float width = 0;
    for (uint32_t code : decodeUtf8(text)) {
        if (FT_Load_Char(impl_->face, code, FT_LOAD_DEFAULT) != 0) continue;
        // Advances are in 64ths of a pixel: 640 means 10 pixels.
        width += impl_->face->glyph->advance.x / 64.0f;
    }
    return width;
}

float Font::draw(Image& image, const std::string& text, float x, float baseline, int pixelSize, Rgb colour,
    float opacity) const
{
    FT_Face face = impl_->face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    float penX = x;
    for (uint32_t code : decodeUtf8(text)) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // The pen keeps its fraction and is cut to a whole pixel per glyph, so rounding does not
        // add up along the line. bitmap_top counts upwards from the baseline while image rows
        // count down, hence the subtraction below.
        int left = static_cast<int>(penX) + glyph->bitmap_left;
        int top = static_cast<int>(baseline) - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                // Rows are stepped by pitch, which may exceed the width through padding.
                float cover = bitmap.buffer[row * bitmap.pitch + col] / 255.0f * opacity;
                if (cover > 0) image.at(px, py) = mix(image.at(px, py), colour, cover);
            }
        }
        penX += glyph->advance.x / 64.0f;
    }
    return penX - x;
}

void Font::drawCentred(Image& image, const std::string& text, float x, float baseline, int pixelSize, Rgb colour,
    float opacity) const
{
    draw(image, text, x - measure(text, pixelSize) / 2, baseline, pixelSize, colour, opacity);
}
