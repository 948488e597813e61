#pragma once
#include <memory>
#include <string>

#include "tools/assetgen/common/image.h"

// Text painted with FreeType from the DejaVu fonts in the build's KEGRUSH_FONT_FOLDER,
// the folder the build makes the art depend on.
class Font {
public:
    // `fileName` inside the font folder, for example "DejaVuSans-Bold.ttf". Throws when missing.
    explicit Font(const std::string& fileName);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Width in pixels of `text` (UTF-8) at `pixelSize` (the em height).
    float measure(const std::string& text, int pixelSize) const;
    // Blends `text` with its left end at x and its baseline at y; returns the advance.
    float draw(Image& image, const std::string& text, float x, float baseline, int pixelSize, Rgb colour,
        float opacity = 1) const;
    // Centred on x.
    void drawCentred(Image& image, const std::string& text, float x, float baseline, int pixelSize, Rgb colour,
        float opacity = 1) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
