// One lane of the house with everything that repeats with it: approach, lane, pin
// deck, gutters, the divider to the next lane, kickbacks, pit, masking unit and the
// ball-return housing on its right. Neighbouring lanes are this model 132 apart, so
// it spans x -66..66 and meets its neighbours edge to edge.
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
// Where the lane's woods change: maple heads, pine in the middle, a maple deck.
constexpr float kHeadsEndZ = 549, kDeckFrontZ = 12;
constexpr float kMapleLength = 96, kPineLength = 128, kDeckLength = kDeckFrontZ - kPitEdgeZ;
constexpr float kApproachEndZ = 1150;
constexpr float kPitFloorY = -24;
constexpr float kKickbackFrontZ = 16, kKickbackTop = 26, kKickbackThickness = 3;
constexpr float kMaskingZ = 14, kMaskingBottom = 29, kMaskingTop = 62, kFasciaTop = 220;
constexpr float kDecalY = 0.03f;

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

paint::WoodStyle pine()
{
    paint::WoodStyle s;
    s.light = hex(0xdda35a);
    s.dark = hex(0x9a561e);
    s.grainPerInch = 2.0f;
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

Image paintGutter()
{
    Image image(128, 128);
    paint::brushedMetal(image, hex(0x4a4e55), 0.3f, 303);
    return image;
}

// The carpet's flecks: at most one in each cell of 16 x 16 texels, a soft round dot
// somewhere inside it, so no fleck is finer than the mipmaps can hold. Texels from the
// cell's corner; the picture covers `inchesAcross` by `inchesAlong`, whose texels are
// not square, so the dot is measured in inches to stay round on the floor.
float carpetFleck(float texelX, float texelY, float inchesPerTexelX, float inchesPerTexelY)
{
    constexpr int kCell = 16;
    constexpr float kRadius = 0.45f, kSoftness = 0.3f; // inches
    const int cellX = static_cast<int>(texelX) / kCell, cellY = static_cast<int>(texelY) / kCell;
    const auto cx = static_cast<uint32_t>(cellX), cy = static_cast<uint32_t>(cellY);
    if (noise::unit(noise::hash(cx, cy, 406)) > 0.55f) return 0; // a cell without one
    // Kept off the cell's edges so each dot lies whole inside its cell.
    const float centreX = (cellX + 0.25f + 0.5f * noise::unit(noise::hash(cx, cy, 407))) * kCell;
    const float centreY = (cellY + 0.25f + 0.5f * noise::unit(noise::hash(cx, cy, 408))) * kCell;
    const float d = std::hypot((texelX - centreX) * inchesPerTexelX, (texelY - centreY) * inchesPerTexelY);
    return 1 - smoothstep(kRadius - kSoftness, kRadius + kSoftness, d);
}

Image paintDivider()
{
    // Across: a chrome trim at the gutter, the dark capping, then carpet to the next slot.
    Image image(256, 256);
    const float inchesAcross = kHalfSlot - kDeckWallX, inchesAlong = 64; // one repeat, as addDivider maps it
    paintEach(image, [&](float u, float v) {
        float x = u * inchesAcross;
        if (x < 0.6f) return hex(0xc0c6ce) * (0.9f + 0.1f * std::sin(v * 40));
        if (x < 6) {
            float n = noise::fbm2(u * 8, v * 32, 404, 3, 8, 32);
            return hex(0x3a2416) * (0.85f + 0.3f * n);
        }
        // The pile's mottle in cells of 16 texels and 8, no finer.
        float n = noise::fbm2(u * 16, v * 16, 405, 2, 16, 16);
        Rgb c = mix(hex(0x1c1f3a), hex(0x2a2f55), n);
        const float fleck = carpetFleck(u * image.width, v * image.height, inchesAcross / image.width,
            inchesAlong / image.height);
        return mix(c, hex(0xd0a030), 0.8f * fleck);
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

// The lane's playing surface in three woods.
void addLaneSurface(MeshBuilder& mesh, int mapleMat, int pineMat, int deckMat)
{
    const float x0 = -kLaneHalfWidth;
    mesh.group("Heads", mapleMat);
    mesh.rect({x0, 0, kFoulLineZ}, {kLaneWidth, 0, 0}, {0, 0, kHeadsEndZ - kFoulLineZ}, 0, 0, 1,
        (kFoulLineZ - kHeadsEndZ) / kMapleLength, 2, 6);
    mesh.group("Pines", pineMat);
    mesh.rect({x0, 0, kHeadsEndZ}, {kLaneWidth, 0, 0}, {0, 0, kDeckFrontZ - kHeadsEndZ}, 0, 0, 1,
        (kHeadsEndZ - kDeckFrontZ) / kPineLength, 2, 12);
    mesh.group("Deck", deckMat);
    mesh.rect({x0, 0, kDeckFrontZ}, {kLaneWidth, 0, 0}, {0, 0, kPitEdgeZ - kDeckFrontZ}, 0, 0, 1, 1, 2, 2);
}

void addApproach(MeshBuilder& mesh, int mapleMat)
{
    mesh.group("Approach", mapleMat);
    float s0 = (-kHalfSlot + kLaneHalfWidth) / kLaneWidth, s1 = (kHalfSlot + kLaneHalfWidth) / kLaneWidth;
    mesh.rect({-kHalfSlot, 0, kApproachEndZ}, {kLaneSpacing, 0, 0}, {0, 0, kFoulLineZ - kApproachEndZ}, s0,
        (kFoulLineZ - kApproachEndZ) / kMapleLength, s1, 0, 6, 8);
}

// Foul line, locator dots and the seven target arrows, laid just above the boards.
void addMarkings(MeshBuilder& mesh, int darkMat, int arrowMat)
{
    mesh.group("FoulLine", darkMat);
    mesh.rect({-kLaneHalfWidth, kDecalY, kFoulLineZ + 0.4f}, {kLaneWidth, 0, 0}, {0, 0, -0.8f}, 0, 0, 1, 1, 4, 1);
    const int dotBoards[] = {3, 5, 8, 11, 14, 20, 26, 29, 32, 35, 37};
    // Approach dots at 12 and 15 feet behind the line.
    for (float z : {kFoulLineZ + 144, kFoulLineZ + 180})
        for (int b : dotBoards) mesh.disc({boardX(b), kDecalY, z}, 0.5f, 8);
    // Guide dots seven feet out on the lane.
    for (int b : {3, 5, 8, 11, 14, 26, 29, 32, 35, 37}) mesh.disc({boardX(b), kDecalY, kFoulLineZ - 84}, 0.4f, 8);
    mesh.group("Arrows", arrowMat);
    // A shallow V: the centre arrow furthest out, each pair outwards a board-gap nearer.
    const int arrowBoards[] = {5, 10, 15, 20, 25, 30, 35};
    for (int b : arrowBoards) {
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

void addGutter(MeshBuilder& mesh, int gutterMat, int capMat)
{
    std::vector<V3> section = gutterSection();
    const float zNear = kFoulLineZ, zFar = kPitEdgeZ;
    const int cellsAlong = 10;
    mesh.group("Gutter", gutterMat);
    for (int k = 0; k < cellsAlong; ++k) {
        float z0 = mix(zNear, zFar, static_cast<float>(k) / cellsAlong), z1 = mix(zNear, zFar, static_cast<float>(k + 1) / cellsAlong);
        for (size_t i = 0; i + 1 < section.size(); ++i) {
            V3 a = section[i], b = section[i + 1];
            V3 na{-std::sin(a.z), std::cos(a.z), 0}, nb{-std::sin(b.z), std::cos(b.z), 0};
            float sa = static_cast<float>(i) / (section.size() - 1), sb = static_cast<float>(i + 1) / (section.size() - 1);
            mesh.quad({{a.x, a.y, z0}, na, sa, (zNear - z0) / 64}, {{b.x, b.y, z0}, nb, sb, (zNear - z0) / 64},
                {{b.x, b.y, z1}, nb, sb, (zNear - z1) / 64}, {{a.x, a.y, z1}, na, sa, (zNear - z1) / 64});
        }
    }
    // Close the channel's end under the foul line.
    mesh.group("GutterEnd", capMat);
    for (size_t i = 1; i + 1 < section.size(); ++i) {
        auto corner = [&](const V3& p) { return Corner{{p.x, p.y, zNear}, {0, 0, 1}, 0, 0}; };
        mesh.triangle(corner(section[0]), corner(section[i]), corner(section[i + 1]));
    }
}

void addDivider(MeshBuilder& mesh, int dividerMat)
{
    // From the gutter's outer lip to the middle between lanes; behind the kickback it
    // continues beside it.
    mesh.group("Divider", dividerMat);
    const float width = kHalfSlot - kDeckWallX;
    mesh.rect({kDeckWallX, 0, kFoulLineZ}, {width, 0, 0}, {0, 0, kKickbackFrontZ - kFoulLineZ}, 0, 0, 1,
        (kFoulLineZ - kKickbackFrontZ) / 64, 2, 10);
    float x = kDeckWallX + kKickbackThickness;
    mesh.rect({x, 0, kKickbackFrontZ}, {kHalfSlot - x, 0, 0}, {0, 0, kBackWallZ - kKickbackFrontZ},
        kKickbackThickness / width, 0, 1, (kKickbackFrontZ - kBackWallZ) / 64, 1, 2);
}

void addKickback(MeshBuilder& mesh, int kickMat, int trimMat)
{
    const float x0 = kDeckWallX, x1 = kDeckWallX + kKickbackThickness;
    const float zf = kKickbackFrontZ, zb = kBackWallZ, y0 = kPitFloorY, y1 = kKickbackTop;
    mesh.group("Kickback", kickMat);
    // Inner face towards the deck (-x), down into the pit.
    mesh.rect({x0, y0, zb}, {0, 0, zf - zb}, {0, y1 - y0, 0}, 0, 1, 1, 0, 3, 1);
    // Outer face towards the divider.
    mesh.rect({x1, 0, zf}, {0, 0, zb - zf}, {0, y1, 0}, 0, 1, 1, 0.5f, 3, 1);
    mesh.rect({x0, 0, zf}, {x1 - x0, 0, 0}, {0, y1, 0}, 0, 1, 0.05f, 0);
    mesh.group("KickbackTrim", trimMat);
    mesh.rect({x0, y1, zf}, {x1 - x0, 0, 0}, {0, 0, zb - zf}, 0, 0, 1, 1);
}

void addPit(MeshBuilder& mesh, int floorMat, int curtainMat)
{
    mesh.group("PitFloor", floorMat);
    mesh.rect({-kDeckWallX, kPitFloorY, kPitEdgeZ}, {2 * kDeckWallX, 0, 0}, {0, 0, kBackWallZ - kPitEdgeZ}, 0, 0, 1, 1);
    mesh.group("PitCurtain", curtainMat);
    mesh.rect({-kDeckWallX, kPitFloorY, kBackWallZ}, {2 * kDeckWallX, 0, 0}, {0, kMaskingBottom - kPitFloorY, 0}, 0, 1, 2, 0,
        2, 1);
    // Between the kickbacks of neighbouring lanes the back is dark too.
    for (float side : {-1.0f, 1.0f}) {
        float xa = side > 0 ? kDeckWallX + kKickbackThickness : -kHalfSlot;
        float xb = side > 0 ? kHalfSlot : -kDeckWallX - kKickbackThickness;
        mesh.rect({xa, 0, kBackWallZ}, {xb - xa, 0, 0}, {0, kMaskingBottom, 0}, 0, 1, 1, 0);
    }
}

void addMasking(MeshBuilder& mesh, int maskingMat, int fasciaMat, int undersideMat, int trimMat)
{
    mesh.group("Masking", maskingMat);
    mesh.rect({-kHalfSlot, kMaskingBottom, kMaskingZ}, {kLaneSpacing, 0, 0}, {0, kMaskingTop - kMaskingBottom, 0}, 0, 1, 1, 0);
    mesh.group("Fascia", fasciaMat);
    mesh.rect({-kHalfSlot, kMaskingTop, kMaskingZ}, {kLaneSpacing, 0, 0}, {0, kFasciaTop - kMaskingTop, 0}, 0, 1, 2, 0, 1, 2);
    mesh.group("MaskingUnderside", undersideMat);
    mesh.rect({-kHalfSlot, kMaskingBottom, kBackWallZ}, {kLaneSpacing, 0, 0}, {0, 0, kMaskingZ - kBackWallZ}, 0, 0, 1, 1);
    mesh.group("MaskingTrim", trimMat);
    mesh.box({-kHalfSlot, kMaskingBottom - 0.8f, kMaskingZ - 0.5f}, {kHalfSlot, kMaskingBottom, kMaskingZ + 0.6f});
    mesh.box({-kHalfSlot, kMaskingTop, kMaskingZ - 0.5f}, {kHalfSlot, kMaskingTop + 0.8f, kMaskingZ + 0.6f});
}

// Foul-line sensor housings on the capping at each side of the line.
void addFoulSensors(MeshBuilder& mesh, int mat)
{
    mesh.group("FoulSensors", mat);
    for (float x : {kDeckWallX + 0.5f, -kDeckWallX - 3.0f}) mesh.box({x, 0, kFoulLineZ - 2}, {x + 2.5f, 3, kFoulLineZ + 2}, 0, false);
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

    addApproach(mesh, mapleMat);
    addLaneSurface(mesh, mapleMat, pineMat, deckMat);
    addMarkings(mesh, darkMat, arrowMat);
    for (float side : {1.0f, -1.0f}) {
        mesh.push(Affine::scaling({side, 1, 1}));
        addGutter(mesh, gutterMat, capMat);
        addDivider(mesh, dividerMat);
        addKickback(mesh, kickMat, trimMat);
        mesh.pop();
    }
    addPit(mesh, pitFloorMat, curtainMat);
    addMasking(mesh, maskingMat, fasciaMat, undersideMat, trimMat);
    addFoulSensors(mesh, trimMat);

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
