// One slot of the house with everything that repeats with it: the player's lane whole
// (approach, lane, pin deck, gutters, capping, kickbacks, pit) and half of the lane on
// each side, the masking units, the ceiling and the ball-return housing on its right.
// Neighbouring slots are this model 132 apart, so it spans x -66..66 and meets its
// neighbours edge to edge, each completing the other's outer lanes.
#include <cmath>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/common/paint.h"
#include "tools/assetgen/common/text.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

constexpr int kBoards = 39;
constexpr float kLaneWidth = 2 * kLaneHalfWidth;
constexpr float kBoardWidth = kLaneWidth / kBoards;
constexpr float kHalfSlot = kLaneSpacing / 2;
// A slot holds two lanes' worth: lanes stand kLanePitch apart, each with its gutters and
// half the capping to the next, so there is no floor between them.
constexpr float kLanePitch = kLaneSpacing / 2;
constexpr float kLaneEdgeX = kLanePitch / 2;
// Where the lane's woods change: maple heads, pine in the middle, a maple deck.
constexpr float kHeadsEndZ = 549, kDeckFrontZ = 12;
constexpr float kMapleLength = 96, kPineLength = 128, kDeckLength = kDeckFrontZ - kPitEdgeZ;
constexpr float kApproachEndZ = 1150;
constexpr float kPitFloorY = -24;
constexpr float kKickbackFrontZ = 16, kKickbackTop = 26;
constexpr float kMaskingZ = 14, kMaskingBottom = 29, kMaskingTop = 62, kFasciaTop = 132;
constexpr float kDecalY = 0.03f;
constexpr float kGutterTextureLength = 96;

// Centre of board b, numbered from the right-hand edge as bowlers count them.
float boardX(int board) { return kLaneHalfWidth - (board - 0.5f) * kBoardWidth; }

paint::WoodStyle maple()
{
    paint::WoodStyle s;
    s.light = hex(0xd9a362);
    s.dark = hex(0xa9652c);
    s.grainPerInch = 0.75f;
    s.toneSpread = 0.08f;
    s.figure = 0.08f;
    s.lacquer = 0.03f;
    s.seed = 101;
    return s;
}

// Softer, darker and more amber than the maple, so the pine past the arrows reads as
// another wood from the bowler's end.
paint::WoodStyle pine()
{
    paint::WoodStyle s;
    s.light = hex(0xd0913f);
    s.dark = hex(0x904c12);
    s.grainPerInch = 0.75f; // a ring every 16 texels, as the maple's: finer only shimmers
    s.toneSpread = 0.1f;
    s.figure = 0.15f;
    s.lacquer = 0.03f;
    s.seed = 202;
    return s;
}

Image paintDeck()
{
    Image image(512, 512);
    paint::boards(image, maple(), kBoards, kLaneWidth, kDeckLength);
    // Spots where the pins stand, 2.25 across, mapped in inches so they stay round on the deck.
    const float spotRadius = 1.125f;
    for (const auto& spot : kRack) {
        blendWhere(image, hex(0x2b1a10), [&](float px, float py) {
            float x = px / image.width * kLaneWidth - kLaneHalfWidth;
            float z = kDeckFrontZ - py / image.height * kDeckLength;
            float d = std::hypot(x - spot[0], z - spot[1]);
            return clamp01((spotRadius - d) * 10.0f);
        });
    }
    return image;
}

// Brushed along the channel (down the picture, which runs along the lane) and tiling
// that way, so neither a seam nor a ramp repeats down the gutter.
Image paintGutter()
{
    Image image(128, 128);
    paintEach(image, [](float u, float v) {
        float streaks = noise::fbm2(u * 48, v * 2, 303, 3, 48, 2);
        float fine = noise::value2(u * 128, v * 8, 310, 128, 8);
        return hex(0x4a4e55) * (0.9f + (streaks - 0.5f) * 0.3f + (fine - 0.5f) * 0.12f);
    });
    return image;
}

Image paintDivider()
{
    // Across the capping from the gutter: a chrome trim, then the dark capping to the
    // middle between two lanes.
    Image image(256, 256);
    paintEach(image, [](float u, float v) {
        float x = u * (kLaneEdgeX - kDeckWallX);
        if (x < 0.6f) return hex(0xc0c6ce) * (0.9f + 0.1f * std::sin(v * 40));
        float n = noise::fbm2(u * 8, v * 32, 404, 3, 8, 32);
        return hex(0x3a2416) * (0.85f + 0.3f * n);
    });
    return image;
}

Image paintKickback()
{
    Image image(256, 256);
    paintEach(image, [](float u, float v) {
        float n = noise::fbm2(u * 16, v * 16, 505, 3, 16, 16);
        Rgb c = mix(hex(0x101a30), hex(0x1a2a48), v) * (0.9f + 0.2f * n);
        // A stripe along the wall at the height of a lying pin, and a chrome edge on top.
        if (v > 0.62f && v < 0.7f) c = hex(0xd03a1a);
        if (v > 0.7f && v < 0.72f) c = hex(0xf0c419);
        if (v < 0.03f) c = hex(0xc0c6ce);
        return c;
    });
    return image;
}

Image paintPitCurtain()
{
    Image image(256, 256);
    paint::fabric(image, hex(0x15151a), 64, 606);
    // Quilted panels: darker seams every quarter.
    for (int i = 0; i <= 4; ++i) {
        fillRect(image, i * 64 - 2, 0, i * 64 + 2, 256, hex(0x060607), 0.8f);
        fillRect(image, 0, i * 64 - 2, 256, i * 64 + 2, hex(0x060607), 0.8f);
    }
    return image;
}

Image paintMasking(const Font& title, const Font& small)
{
    Image image(1024, 256);
    paintEach(image, [](float u, float v) {
        float n = noise::fbm2(u * 16, v * 4, 707, 4, 16, 4);
        Rgb c = mix(hex(0x1a0f4a), hex(0x4a127a), v) * (0.85f + 0.3f * n);
        // Light falls off towards the panel's ends.
        return c * (0.75f + 0.25f * std::sin(u * kPi));
    });
    // A row of pin silhouettes on each side of the name.
    auto pinAt = [&](float cx, float base, float scale) {
        static const float profile[][2] = {{0.95f, 0}, {2.0f, 2}, {2.38f, 4.5f}, {1.9f, 7.2f}, {0.95f, 9.8f}, {1.2f, 12.4f},
            {1.25f, 13.5f}, {0.7f, 14.85f}, {0, 15}};
        blendWhere(image, hex(0xf4f1ea), [&](float px, float py) {
            float h = (base - py) / scale;
            if (h < 0 || h > 15) return 0.0f;
            float r = 0;
            for (int i = 0; i + 1 < 9; ++i)
                if (h >= profile[i][1] && h <= profile[i + 1][1])
                    r = mix(profile[i][0], profile[i + 1][0], (h - profile[i][1]) / (profile[i + 1][1] - profile[i][1]));
            return clamp01((r - std::fabs(px - cx) / scale) * scale);
        });
        blendWhere(image, hex(0xc8101e), [&](float px, float py) {
            float h = (base - py) / scale;
            bool stripe = (h > 9.25f && h < 9.75f) || (h > 10.45f && h < 10.95f);
            return stripe && std::fabs(px - cx) / scale < 1.1f ? 1.0f : 0.0f;
        });
    };
    for (int i = 0; i < 3; ++i) {
        pinAt(90.0f + i * 55, 210, 10);
        pinAt(1024 - 90.0f - i * 55, 210, 10);
    }
    title.drawCentred(image, "KEGRUSH", 512 + 4, 170 + 4, 120, hex(0x000000), 0.5f);
    title.drawCentred(image, "KEGRUSH", 512, 170, 120, hex(0xffd84a));
    small.drawCentred(image, "B O W L I N G   C E N T E R", 512, 222, 28, hex(0xf0f0ff));
    // Bulbs along the top and bottom edges.
    for (int x = 16; x < 1024; x += 32) {
        fillDisc(image, x, 12, 6, hex(0xfff2b0));
        fillDisc(image, x, 244, 6, hex(0xfff2b0));
    }
    return image;
}

Image paintFascia()
{
    // Acoustic panels over the machines: dark slate with lighter seams.
    Image image(256, 256);
    paint::mottle(image, hex(0x262a3a), 0.18f, 8, 808);
    for (int i = 0; i < 4; ++i) fillRect(image, i * 64, 0, i * 64 + 2, 256, hex(0x3c4256));
    fillRect(image, 0, 0, 256, 4, hex(0x4a5068));
    return image;
}

// Which half of a lane a builder makes: +1 the bowler's right of its centre, -1 the left.
// The lane model holds its own lane whole and a half of each lane beside it, whose other
// halves come from the next slot, so every lane of the house is two halves.
bool onSide(float x, float side) { return side > 0 ? x >= 0 : x < 0; }

// Across the lane, the maple heads end in a zigzag of long teeth into the pine, a
// tooth every four boards, rather than in one straight line.
constexpr float kDovetailDepth = 18;
constexpr int kDovetailBoards = 4;

float headsEndZ(float x)
{
    float boards = (kLaneHalfWidth - x) / kBoardWidth;
    float phase = std::fmod(boards, static_cast<float>(kDovetailBoards)) / kDovetailBoards;
    float tooth = 1 - std::fabs(2 * phase - 1); // 0 at the tooth's sides, 1 at its point
    return kHeadsEndZ - kDovetailDepth * tooth;
}

// A strip of floor from xa to xb, its near edge at zNearA/zNearB and its far edge at
// zFarA/zFarB (at xa and xb), facing up; the woods' pictures run across the lane width and
// repeat every `length` along it, from the foul line.
void floorStrip(MeshBuilder& mesh, float xa, float xb, float zNearA, float zNearB, float zFarA, float zFarB,
    float length, int cells)
{
    auto corner = [&](float x, float z) {
        return Corner{{x, 0, z}, {0, 1, 0}, (x + kLaneHalfWidth) / kLaneWidth, (kFoulLineZ - z) / length};
    };
    for (int k = 0; k < cells; ++k) {
        float f0 = static_cast<float>(k) / cells, f1 = static_cast<float>(k + 1) / cells;
        float a0 = mix(zNearA, zFarA, f0), a1 = mix(zNearA, zFarA, f1);
        float b0 = mix(zNearB, zFarB, f0), b1 = mix(zNearB, zFarB, f1);
        mesh.quad(corner(xa, a0), corner(xb, b0), corner(xb, b1), corner(xa, a1));
    }
}

// The edges of the boards (or of the part of one the half holds) on one side of the centre.
template <typename Fn> void forEachBoardPiece(float side, Fn fn)
{
    for (int b = 1; b <= kBoards; ++b) {
        float x0 = boardX(b) - kBoardWidth / 2, x1 = boardX(b) + kBoardWidth / 2;
        if (side > 0) x0 = std::fmax(x0, 0.0f);
        else x1 = std::fmin(x1, 0.0f);
        if (x1 > x0) fn(x0, x1);
    }
}

// The heads and the pines are each one grid, fine enough along the lane for the lamps'
// highlight; only the band of the join is cut board by board.
constexpr float kJoinNearZ = kHeadsEndZ, kJoinFarZ = kHeadsEndZ - kDovetailDepth;

void halfRect(MeshBuilder& mesh, float side, float zNear, float zFar, float length, int cells)
{
    float x0 = side > 0 ? 0 : -kLaneHalfWidth, s0 = (x0 + kLaneHalfWidth) / kLaneWidth;
    mesh.rect({x0, 0, zNear}, {kLaneHalfWidth, 0, 0}, {0, 0, zFar - zNear}, s0, (kFoulLineZ - zNear) / length, s0 + 0.5f,
        (kFoulLineZ - zFar) / length, 1, cells);
}

void addHeads(MeshBuilder& mesh, float side)
{
    halfRect(mesh, side, kFoulLineZ, kJoinNearZ, kMapleLength, 6);
    forEachBoardPiece(side, [&](float x0, float x1) {
        floorStrip(mesh, x0, x1, kJoinNearZ, kJoinNearZ, headsEndZ(x0), headsEndZ(x1), kMapleLength, 1);
    });
}

void addPines(MeshBuilder& mesh, float side)
{
    forEachBoardPiece(side, [&](float x0, float x1) {
        floorStrip(mesh, x0, x1, headsEndZ(x0), headsEndZ(x1), kJoinFarZ, kJoinFarZ, kPineLength, 1);
    });
    halfRect(mesh, side, kJoinFarZ, kDeckFrontZ, kPineLength, 12);
}

void addDeck(MeshBuilder& mesh, float side)
{
    float x0 = side > 0 ? 0 : -kLaneHalfWidth, s0 = (x0 + kLaneHalfWidth) / kLaneWidth;
    mesh.rect({x0, 0, kDeckFrontZ}, {kLaneHalfWidth, 0, 0}, {0, 0, kPitEdgeZ - kDeckFrontZ}, s0, 0, s0 + 0.5f, 1, 1, 2);
}

// The approach runs from the lane's middle to where the next lane's begins; its boards
// line up with the lane's.
void addApproach(MeshBuilder& mesh, float side)
{
    float x0 = side > 0 ? 0 : -kLaneEdgeX;
    float s0 = (x0 + kLaneHalfWidth) / kLaneWidth, s1 = (x0 + kLaneEdgeX + kLaneHalfWidth) / kLaneWidth;
    mesh.rect({x0, 0, kApproachEndZ}, {kLaneEdgeX, 0, 0}, {0, 0, kFoulLineZ - kApproachEndZ}, s0,
        (kFoulLineZ - kApproachEndZ) / kMapleLength, s1, 0, 2, 5);
}

// Foul line, locator dots and the seven target arrows, laid just above the boards; a
// mark on the centre board belongs to the right half.
void addMarkings(MeshBuilder& mesh, float side)
{
    float x0 = side > 0 ? 0 : -kLaneHalfWidth;
    mesh.rect({x0, kDecalY, kFoulLineZ + 0.4f}, {kLaneHalfWidth, 0, 0}, {0, 0, -0.8f}, 0, 0, 1, 1, 2, 1);
    const int dotBoards[] = {3, 5, 8, 11, 14, 20, 26, 29, 32, 35, 37};
    // Approach dots at 12 and 15 feet behind the line.
    for (float z : {kFoulLineZ + 144, kFoulLineZ + 180})
        for (int b : dotBoards)
            if (onSide(boardX(b), side)) mesh.disc({boardX(b), kDecalY, z}, 0.5f, 8);
    // Guide dots seven feet out on the lane.
    for (int b : {3, 5, 8, 11, 14, 26, 29, 32, 35, 37})
        if (onSide(boardX(b), side)) mesh.disc({boardX(b), kDecalY, kFoulLineZ - 84}, 0.4f, 8);
}

void addArrows(MeshBuilder& mesh, float side)
{
    // A shallow V: the centre arrow furthest out, each pair outwards a board-gap nearer.
    const int arrowBoards[] = {5, 10, 15, 20, 25, 30, 35};
    for (int b : arrowBoards) {
        if (!onSide(boardX(b), side)) continue;
        int fromCentre = std::abs(b - 20) / 5;
        float tip = 565 + 8.0f * fromCentre, x = boardX(b), half = kBoardWidth * 0.8f, length = 11.0f;
        mesh.triangle({{x, kDecalY, tip}, {0, 1, 0}, 0.5f, 0}, {{x - half, kDecalY, tip + length}, {0, 1, 0}, 0, 1},
            {{x + half, kDecalY, tip + length}, {0, 1, 0}, 1, 1});
    }
}

// The channel of one gutter (+x side; the left one is its mirror image).
std::vector<V3> gutterSection()
{
    std::vector<V3> points;
    const int steps = 12;
    float limit = std::acos(-kGutterCentreY / kGutterRadius); // angle from straight down to a lip
    for (int i = 0; i <= steps; ++i) {
        float a = -limit + 2 * limit * i / steps;
        points.push_back({kGutterCentreX + kGutterRadius * std::sin(a), kGutterCentreY - kGutterRadius * std::cos(a), a});
    }
    return points; // z holds the angle
}

// The brushing runs along the channel: s goes round the section, t along the lane.
void addGutter(MeshBuilder& mesh)
{
    std::vector<V3> section = gutterSection();
    const float zNear = kFoulLineZ, zFar = kPitEdgeZ;
    const int cellsAlong = 5;
    for (int k = 0; k < cellsAlong; ++k) {
        float z0 = mix(zNear, zFar, static_cast<float>(k) / cellsAlong), z1 = mix(zNear, zFar, static_cast<float>(k + 1) / cellsAlong);
        float t0 = (zNear - z0) / kGutterTextureLength, t1 = (zNear - z1) / kGutterTextureLength;
        for (size_t i = 0; i + 1 < section.size(); ++i) {
            V3 a = section[i], b = section[i + 1];
            V3 na{-std::sin(a.z), std::cos(a.z), 0}, nb{-std::sin(b.z), std::cos(b.z), 0};
            float sa = static_cast<float>(i) / (section.size() - 1), sb = static_cast<float>(i + 1) / (section.size() - 1);
            mesh.quad({{a.x, a.y, z0}, na, sa, t0}, {{b.x, b.y, z0}, nb, sb, t0}, {{b.x, b.y, z1}, nb, sb, t1},
                {{a.x, a.y, z1}, na, sa, t1});
        }
    }
}

// Close the channel's end under the foul line.
void addGutterEnd(MeshBuilder& mesh)
{
    std::vector<V3> section = gutterSection();
    for (size_t i = 1; i + 1 < section.size(); ++i) {
        auto corner = [&](const V3& p) { return Corner{{p.x, p.y, kFoulLineZ}, {0, 0, 1}, 0, 0}; };
        mesh.triangle(corner(section[0]), corner(section[i]), corner(section[i + 1]));
    }
}

// The capping from the gutter's outer lip to the middle between two lanes, up to the
// kickback (the next lane's capping is the other half).
void addCapping(MeshBuilder& mesh)
{
    const float width = kLaneEdgeX - kDeckWallX;
    mesh.rect({kDeckWallX, 0, kFoulLineZ}, {width, 0, 0}, {0, 0, kKickbackFrontZ - kFoulLineZ}, 0, 0, 1,
        (kFoulLineZ - kKickbackFrontZ) / 64, 1, 5);
}

// The kickback fills the capping's width; its outer face meets the next lane's.
void addKickback(MeshBuilder& mesh)
{
    const float x0 = kDeckWallX, x1 = kLaneEdgeX;
    const float zf = kKickbackFrontZ, zb = kBackWallZ, y0 = kPitFloorY, y1 = kKickbackTop;
    // Inner face towards the deck (-x), down into the pit.
    mesh.rect({x0, y0, zb}, {0, 0, zf - zb}, {0, y1 - y0, 0}, 0, 1, 1, 0, 3, 1);
    mesh.rect({x0, 0, zf}, {x1 - x0, 0, 0}, {0, y1, 0}, 0, 1, 0.05f, 0);
}

void addKickbackTop(MeshBuilder& mesh)
{
    const float x0 = kDeckWallX, x1 = kLaneEdgeX;
    mesh.rect({x0, kKickbackTop, kKickbackFrontZ}, {x1 - x0, 0, 0}, {0, 0, kBackWallZ - kKickbackFrontZ}, 0, 0, 1, 1);
    // The back above the kickback, up to the masking unit.
    mesh.rect({x0, kKickbackTop, kBackWallZ}, {x1 - x0, 0, 0}, {0, kMaskingBottom - kKickbackTop, 0}, 0, 1, 1, 0);
}

void addPitFloor(MeshBuilder& mesh, float side)
{
    float x0 = side > 0 ? 0 : -kDeckWallX;
    mesh.rect({x0, kPitFloorY, kPitEdgeZ}, {kDeckWallX, 0, 0}, {0, 0, kBackWallZ - kPitEdgeZ}, 0, 0, 1, 1);
}

void addPitCurtain(MeshBuilder& mesh, float side)
{
    float x0 = side > 0 ? 0 : -kDeckWallX, s0 = side > 0 ? 1 : 0;
    mesh.rect({x0, kPitFloorY, kBackWallZ}, {kDeckWallX, 0, 0}, {0, kMaskingBottom - kPitFloorY, 0}, s0, 1, s0 + 1, 0,
        1, 1);
}

// Foul-line sensor housings on the capping at each side of the line.
void addFoulSensor(MeshBuilder& mesh) { mesh.box({kDeckWallX + 0.25f, 0, kFoulLineZ - 2}, {kLaneEdgeX - 0.25f, 3, kFoulLineZ + 2}, 0, false); }

// The halves the slot's model holds: its own lane's two, the left half of the lane to its
// right and the right half of the one to its left. Each group is built over all of them,
// so the model has one mesh per material.
template <typename Fn> void forEachHalf(MeshBuilder& mesh, Fn build)
{
    const struct {
        float centre, side;
    } halves[] = {{0, -1}, {0, 1}, {kLanePitch, -1}, {-kLanePitch, 1}};
    for (const auto& h : halves) {
        mesh.push(Affine::translation({h.centre, 0, 0}));
        build(h.side);
        mesh.pop();
    }
}

// The same, for the parts drawn on the +x side and mirrored to the other.
template <typename Fn> void forEachHalfMirrored(MeshBuilder& mesh, Fn build)
{
    forEachHalf(mesh, [&](float side) {
        mesh.push(Affine::scaling({side, 1, 1}));
        build();
        mesh.pop();
    });
}

void addMasking(MeshBuilder& mesh, int maskingMat, int fasciaMat, int undersideMat, int trimMat)
{
    // One panel to a slot, its name over the slot's own lane; the lanes between show
    // the ends of two.
    mesh.group("Masking", maskingMat);
    mesh.rect({-kHalfSlot, kMaskingBottom, kMaskingZ}, {kLaneSpacing, 0, 0}, {0, kMaskingTop - kMaskingBottom, 0}, 0, 1, 1, 0,
        4, 1);
    mesh.group("Fascia", fasciaMat);
    mesh.rect({-kHalfSlot, kMaskingTop, kMaskingZ}, {kLaneSpacing, 0, 0}, {0, kFasciaTop - kMaskingTop, 0}, 0, 1, 2, 0, 1, 2);
    mesh.group("MaskingUnderside", undersideMat);
    mesh.rect({-kHalfSlot, kMaskingBottom, kBackWallZ}, {kLaneSpacing, 0, 0}, {0, 0, kMaskingZ - kBackWallZ}, 0, 0, 1, 1);
    mesh.group("MaskingTrim", trimMat);
    mesh.box({-kHalfSlot, kMaskingBottom - 0.8f, kMaskingZ - 0.5f}, {kHalfSlot, kMaskingBottom, kMaskingZ + 0.6f});
    mesh.box({-kHalfSlot, kMaskingTop, kMaskingZ - 0.5f}, {kHalfSlot, kMaskingTop + 0.8f, kMaskingZ + 0.6f});
}

// The ceiling over the slot, eleven feet up at the top of the fascia, from the masking
// units to the end of the approach, in acoustic tiles; rows of lamps run across the
// house, one row on from the next slot's.
constexpr float kCeilingY = kFasciaTop;
constexpr float kCeilingTile = kLaneSpacing / 8;

void addCeiling(MeshBuilder& mesh, int tileMat, int lampMat, int rimMat)
{
    mesh.group("Ceiling", tileMat);
    const float length = kApproachEndZ - kMaskingZ;
    // The picture holds four tiles across: two pictures to a slot, so the slots meet
    // tile to tile, and tiles as deep as they are wide.
    mesh.rect({-kHalfSlot, kCeilingY, kMaskingZ}, {kLaneSpacing, 0, 0}, {0, 0, length}, 0, 0, 2,
        length / (4 * kCeilingTile), 2, 6);
    const float lampRows[] = {90, 260, 430, 600, 770, 940, 1100};
    mesh.group("CeilingLamps", lampMat);
    for (float z : lampRows)
        mesh.rect({-kHalfSlot, kCeilingY - 0.6f, z - 4}, {kLaneSpacing, 0, 0}, {0, 0, 8}, 0, 0, 1, 1, 2, 1);
    mesh.group("CeilingLampRims", rimMat);
    for (float z : lampRows)
        for (float edge : {-1.0f, 1.0f}) {
            float z0 = z + edge * 4, z1 = z + edge * 5.5f;
            mesh.rect({-kHalfSlot, kCeilingY - 0.3f, std::fmin(z0, z1)}, {kLaneSpacing, 0, 0}, {0, 0, 1.5f}, 0, 0, 1, 1);
        }
}

} // namespace

void writeLane(DataWriter& out)
{
    Font bold("DejaVuSans-Bold.ttf");
    Font condensed("DejaVuSansCondensed-Bold.ttf");
    {
        Image image(512, 1024);
        paint::boards(image, maple(), kBoards, kLaneWidth, kMapleLength);
        out.texture("LaneMaple.bmp", image);
    }
    {
        Image image(512, 1024);
        paint::boards(image, pine(), kBoards, kLaneWidth, kPineLength);
        out.texture("LanePine.bmp", image);
    }
    out.texture("LaneDeck.bmp", paintDeck());
    out.texture("Gutter.bmp", paintGutter());
    out.texture("Divider.bmp", paintDivider());
    out.texture("Kickback.bmp", paintKickback());
    out.texture("PitCurtain.bmp", paintPitCurtain());
    out.texture("Masking.bmp", paintMasking(bold, condensed));
    out.texture("Fascia.bmp", paintFascia());

    MeshBuilder mesh;
    // The lacquered lane catches the light: a little specular on the woods.
    int mapleMat = mesh.material(textured("Maple", "LaneMaple.bmp", 0.85f, 0.7f, 0.35f, 24));
    int pineMat = mesh.material(textured("Pine", "LanePine.bmp", 0.85f, 0.7f, 0.35f, 24));
    int deckMat = mesh.material(textured("Deck", "LaneDeck.bmp", 0.9f, 0.8f, 0.35f, 24));
    int darkMat = mesh.material(coloured("Marking", hex(0x1a120c)));
    int arrowMat = mesh.material(coloured("Arrow", hex(0x1c0e08), 0.3f, 20));
    int gutterMat = mesh.material(textured("Gutter", "Gutter.bmp", 0.8f, 0.7f, 0.5f, 25));
    int capMat = mesh.material(coloured("GutterEnd", hex(0x202226)));
    int dividerMat = mesh.material(textured("Divider", "Divider.bmp", 0.9f, 0.7f));
    int kickMat = mesh.material(textured("Kickback", "Kickback.bmp", 0.9f, 0.8f, 0.3f, 20));
    int trimMat = mesh.material(coloured("Chrome", hex(0xb8bec6), 0.8f, 50));
    int pitFloorMat = mesh.material(shadow("PitFloor", hex(0x050505)));
    int curtainMat = mesh.material(textured("PitCurtain", "PitCurtain.bmp", 0.8f, 0.6f));
    int maskingMat = mesh.material(glowing("Masking", "Masking.bmp"));
    int fasciaMat = mesh.material(textured("Fascia", "Fascia.bmp", 0.8f, 0.8f));
    int undersideMat = mesh.material(coloured("MaskingUnderside", hex(0x0c0c0e)));

    int ceilingMat = mesh.material(textured("Ceiling", "Fascia.bmp", 1.0f, 1.0f, 0.1f, 10));
    int lampMat = mesh.material(glowing("CeilingLamp", "", hex(0xfff4dc)));
    int lampRimMat = mesh.material(coloured("CeilingLampRim", hex(0x8a9098), 0.5f, 30));

    mesh.group("Approach", mapleMat);
    forEachHalf(mesh, [&](float side) { addApproach(mesh, side); });
    mesh.group("Heads", mapleMat);
    forEachHalf(mesh, [&](float side) { addHeads(mesh, side); });
    mesh.group("Pines", pineMat);
    forEachHalf(mesh, [&](float side) { addPines(mesh, side); });
    mesh.group("Deck", deckMat);
    forEachHalf(mesh, [&](float side) { addDeck(mesh, side); });
    mesh.group("FoulLine", darkMat);
    forEachHalf(mesh, [&](float side) { addMarkings(mesh, side); });
    mesh.group("Arrows", arrowMat);
    forEachHalf(mesh, [&](float side) { addArrows(mesh, side); });
    mesh.group("Gutter", gutterMat);
    forEachHalfMirrored(mesh, [&] { addGutter(mesh); });
    mesh.group("GutterEnd", capMat);
    forEachHalfMirrored(mesh, [&] { addGutterEnd(mesh); });
    mesh.group("Capping", dividerMat);
    forEachHalfMirrored(mesh, [&] { addCapping(mesh); });
    mesh.group("Kickback", kickMat);
    forEachHalfMirrored(mesh, [&] { addKickback(mesh); });
    mesh.group("KickbackTrim", trimMat);
    forEachHalfMirrored(mesh, [&] { addKickbackTop(mesh); });
    mesh.group("FoulSensors", trimMat);
    forEachHalfMirrored(mesh, [&] { addFoulSensor(mesh); });
    mesh.group("PitFloor", pitFloorMat);
    forEachHalf(mesh, [&](float side) { addPitFloor(mesh, side); });
    mesh.group("PitCurtain", curtainMat);
    forEachHalf(mesh, [&](float side) { addPitCurtain(mesh, side); });
    addMasking(mesh, maskingMat, fasciaMat, undersideMat, trimMat);
    addCeiling(mesh, ceilingMat, lampMat, lampRimMat);

    int shell = mesh.material(textured("HoodShell", "HoodShell.bmp", 0.9f, 0.7f, 0.7f, 40));
    int inside = mesh.material(coloured("HoodInside", hex(0x151515)));
    int metal = mesh.material(coloured("Rails", hex(0xd0d4da), 0.9f, 60));
    int panel = mesh.material(textured("LightPanel", "LightPanel.bmp", 0.9f, 0.8f, 0.6f, 40));
    mesh.push(Affine::translation(kBallReturnOrigin + V3{0, kLaneDrawDrop, 0}));
    addBallReturnHousing(mesh, shell, inside, metal, panel);
    mesh.pop();
    out.model("Lane.ms3d", mesh);
}

} // namespace world
