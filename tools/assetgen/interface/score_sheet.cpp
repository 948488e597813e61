// The score sheet and its marks. The renderer places the marks of frame f at
// 2.7 + 13.975 f and 7 further (a third 6.975 further in the tenth), 2.2 below the
// board's top, and the totals' three digits 3.75 apart from 2.25 + 14 f (7 more in the
// tenth), 9 below the top; the board's frames and boxes are laid out round them. Every
// mark hangs below and right of its origin, like the digits it stands in for.
#include <cmath>
#include <string>

#include "tools/assetgen/interface/interface_parts.h"

namespace ui {
namespace {

constexpr float kMarkStep = 13.975f;
constexpr float kFirstMarkX = 2.7f, kMarkY = 2.2f, kTotalY = 9;
constexpr float kDigitWidth = 3.5f, kDigitHeight = 5;
// A frame is centred on its two marks; the tenth holds three.
constexpr float kFrameWidth = 14;
constexpr float kFirstFrameLeft = kFirstMarkX + kDigitWidth / 2 - kFrameWidth / 4;
constexpr float kBoardWidth = kFirstFrameLeft + 9 * kMarkStep + 1.5f * kFrameWidth + 1;
constexpr float kBoardHeight = 15.6f;
// Box rows, downwards from the board's top: the marks, then the totals.
constexpr float kCellTop = 0.8f, kRowSplit = 8.0f, kCellBottom = 14.8f;

const Rgb kInk = hex(0x141c40);

struct BoardStyle {
    Rgb border, paper, paperLow, line;
};

Art board(const BoardStyle& style)
{
    Art art(kBoardWidth, kBoardHeight, 2048 / kBoardWidth);
    fill(art, box(kBoardWidth / 2, kBoardHeight / 2, kBoardWidth / 2, kBoardHeight / 2, 1.3f),
        vertical(style.border * 1.25f, style.border * 0.8f, 0, kBoardHeight));
    for (int f = 0; f < 10; ++f) {
        float left = kFirstFrameLeft + f * kMarkStep;
        float width = f == 9 ? 1.5f * kFrameWidth : kFrameWidth;
        float cx = left + width / 2, cy = (kCellTop + kCellBottom) / 2;
        Sdf cell = box(cx, cy, width / 2 - 0.35f, (kCellBottom - kCellTop) / 2, 0.7f);
        fill(art, cell, vertical(style.paper, style.paperLow, kCellTop, kCellBottom));
        // A sheen across the upper box.
        fill(art, intersect(cell, [](float, float y) { return y - 2.6f; }), grey(1), 0.18f);
        Sdf lines = intersect(cell, segment(left, kRowSplit, left + width, kRowSplit, 0.16f));
        for (int box = 1; box < (f == 9 ? 3 : 2); ++box) {
            float x = left + box * kFrameWidth / 2;
            lines = unite(lines, segment(x, kCellTop, x, kRowSplit, 0.16f));
        }
        fill(art, lines, style.line);
    }
    return art;
}

constexpr int kDigitTextureWidth = 32, kDigitTextureHeight = 64;

Art digitArt() { return Art(kDigitWidth, kDigitHeight, 2.0f * kDigitTextureHeight / kDigitHeight); }

void writeDigits(DataWriter& out, const Fonts& fonts)
{
    const float em = fittedEm(fonts.condensed, "0", 2.7f, 3.8f);
    for (int d = 0; d <= 9; ++d) {
        Art art = digitArt();
        fill(art, centredText(art, fonts.condensed, std::to_string(d), kDigitWidth / 2, kDigitHeight / 2, em), kInk);
        std::string name = "Number" + std::to_string(d);
        save(out, art, name + ".bmp", name + "_Mask.bmp", kDigitTextureWidth, kDigitTextureHeight);
    }
    Art dash = digitArt();
    fill(dash, box(kDigitWidth / 2, kDigitHeight / 2, 1.15f, 0.3f, 0.15f), kInk);
    save(out, dash, "NumberGutter.bmp", "NumberGutter_Mask.bmp", kDigitTextureWidth, kDigitTextureHeight);
    MeshBuilder mesh;
    quad(mesh, "Digit", "Number0.bmp", "Number0_Mask.bmp", 0, 0, kDigitWidth, -kDigitHeight);
    out.model("Number0.ms3d", mesh);
}

// A mark drawn on a square of `side` centred on the digit's place.
void writeMark(DataWriter& out, const std::string& name, float side, const std::function<void(Art&)>& paint)
{
    Art art(side, side, 128 / side);
    paint(art);
    save(out, art, name + ".bmp", name + "_Mask.bmp", 64, 64);
    MeshBuilder mesh;
    float cx = kDigitWidth / 2, cy = -kDigitHeight / 2;
    quad(mesh, name, name + ".bmp", name + "_Mask.bmp", cx - side / 2, cy + side / 2, cx + side / 2, cy - side / 2);
    out.model(name + ".ms3d", mesh);
}

} // namespace

void writeScoreSheet(DataWriter& out, const Fonts& fonts)
{
    save(out, board({hex(0x1b2450), hex(0xfffbef), hex(0xeee6d2), hex(0x2a3566)}), "ScoreBoardNewSize.bmp",
        "ScoreBoardNewSize_Mask.bmp", 1024, 128);
    save(out, board({hex(0x5c3606), hex(0xfff0a0), hex(0xf2b63a), hex(0x7a4a0c)}), "ScoreBoardNewSize_Gold.bmp", "",
        1024, 128);
    MeshBuilder mesh;
    quad(mesh, "Board", "ScoreBoardNewSize.bmp", "ScoreBoardNewSize_Mask.bmp", 0, 0, kBoardWidth, -kBoardHeight);
    out.model("ScoreBoard.ms3d", mesh);

    writeDigits(out, fonts);
    const float side = 5.6f;
    const float c = side / 2;
    writeMark(out, "NumberStrike", side, [&](Art& art) {
        const float r = 1.85f;
        Sdf cross = unite(segment(c - r, c - r, c + r, c + r, 0.5f), segment(c - r, c + r, c + r, c - r, 0.5f));
        fill(art, cross, vertical(hex(0xe83a30), hex(0xb81420), c - r, c + r));
    });
    writeMark(out, "NumberSpare", side, [&](Art& art) {
        // The classic half-filled box: a slash with the lower left filled in.
        const float r = 1.9f;
        Sdf wedge = polygon({{c - r, c + r}, {c + r, c - r}, {c + r - 1.0f, c - r}, {c - r, c + r - 1.0f}});
        fill(art, grow(wedge, 0.08f), vertical(hex(0x2f6ee8), hex(0x1a48b0), c - r, c + r));
    });
    writeMark(out, "NumberSplit", side, [&](Art& art) {
        fill(art, outline(circle(c, c + 0.05f, 2.45f), 0.22f), hex(0xd8222c));
    });
}

} // namespace ui
