// The bowling house's side walls. The face stands at x = -66 for the right wall, x = +66
// for the left one; the renderer puts it at the outer edge of the last lane's capping.
// Each wall also carries the standing racks of the lanes it looks across, as far as the
// largest house reaches; the renderer cuts off those at and past the player's lane.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/common/paint.h"
#include "tools/assetgen/common/text.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

constexpr float kWallFrontZ = 1150, kWallBackZ = -70;
constexpr float kWallBottom = -24, kWainscotTop = 44, kWallTop = 220;
constexpr float kPanelPeriod = 48, kUpperPeriod = 200;

Image paintWainscot()
{
    // Raised wooden panels, one per period along the wall.
    Image image(256, 256);
    paint::WoodStyle walnut;
    walnut.light = hex(0x7a4a2a);
    walnut.dark = hex(0x4a2a16);
    walnut.grainPerInch = 1.2f;
    walnut.toneSpread = 0.05f;
    walnut.seed = 909;
    paint::boards(image, walnut, 1, 48, 48);
    // Each panel's bevel is shaded by the edge it belongs to, the nearest one: lit
    // from above, so the top bevel is brightest and the bottom one darkest.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float u = (x + 0.5f) / 256, v = (y + 0.5f) / 256;
            const float top = v, bottom = 1 - v, left = u, right = 1 - u;
            float edge = std::fmin(std::fmin(left, right), std::fmin(top, bottom));
            float shade = edge == top ? 1.3f : edge == bottom ? 0.7f : edge == left ? 1.1f : 0.85f;
            if (edge < 0.06f) image.at(x, y) = image.at(x, y) * 0.7f;
            else if (edge < 0.08f) image.at(x, y) = image.at(x, y) * shade;
        }
    return image;
}

Image paintUpperWall()
{
    Image image(512, 512);
    paintEach(image, [](float u, float v) {
        float n = noise::fbm2(u * 16, v * 16, 1001, 4, 16, 16);
        Rgb c = mix(hex(0x2a1e4a), hex(0x3c2a5e), v) * (0.9f + 0.2f * n);
        // Retro bands across the wall.
        if (v > 0.58f && v < 0.62f) c = hex(0xe8a320);
        if (v > 0.63f && v < 0.66f) c = hex(0xd0401a);
        if (v > 0.67f && v < 0.69f) c = hex(0x1a9ad0);
        return c;
    });
    // Stars scattered over the upper wall.
    noise::Sequence seq(1002);
    for (int i = 0; i < 40; ++i) {
        float x = seq.range(0, 512), y = seq.range(0, 260);
        fillDisc(image, x, y, seq.range(1.2f, 3.0f), hex(0xfff2c0), 0.8f);
    }
    return image;
}

Image paintSign(const Font& font)
{
    Image image(512, 128);
    paintEach(image, [](float, float v) { return mix(hex(0x0a0a14), hex(0x1a1030), v); });
    font.drawCentred(image, "KEGRUSH", 256, 92, 84, hex(0xff5a3a));
    for (int x = 8; x < 512; x += 24) {
        fillDisc(image, x, 8, 4, hex(0xfff2b0));
        fillDisc(image, x, 120, 4, hex(0xfff2b0));
    }
    return image;
}

Image paintSconce()
{
    Image image(32, 32);
    paintEach(image, [](float u, float v) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        return mix(hex(0xfff4d0), hex(0xf0a030), smoothstep(0.2f, 1.0f, r));
    });
    return image;
}

// A rectangle on the wall plane at x facing `facing` (+1 = +x), from z0 to z1 and
// y0 to y1; s runs along z so that it reads left to right for someone facing the wall.
void wallRect(MeshBuilder& mesh, float x, float facing, float z0, float z1, float y0, float y1, float sPeriod,
    float t0 = 1, float t1 = 0, int cellsZ = 1)
{
    float length = z1 - z0;
    float sSpan = sPeriod > 0 ? length / sPeriod : 1;
    if (facing > 0)
        mesh.rect({x, y0, z1}, {0, 0, -length}, {0, y1 - y0, 0}, 0, t0, sSpan, t1, cellsZ, 1);
    else
        mesh.rect({x, y0, z0}, {0, 0, length}, {0, y1 - y0, 0}, 0, t0, sSpan, t1, cellsZ, 1);
}

void buildWall(MeshBuilder& mesh, float facing)
{
    const float x = facing * 66;
    int wainscot = mesh.material(textured("Wainscot", "WallPanel.bmp", 0.9f, 0.7f, 0.2f, 15));
    int upper = mesh.material(textured("UpperWall", "WallUpper.bmp", 0.9f, 0.75f));
    int trim = mesh.material(coloured("WallTrim", hex(0x6a3a1e), 0.3f, 20));
    int signMat = mesh.material(glowing("Sign", "WallSign.bmp"));
    int sconceMat = mesh.material(glowing("Sconce", "Sconce.bmp"));
    int pillar = mesh.material(textured("Pilaster", "WallPanel.bmp", 0.8f, 0.7f, 0.2f, 15));

    mesh.group("Wainscot", wainscot);
    wallRect(mesh, x, facing, kWallBackZ, kWallFrontZ, kWallBottom, kWainscotTop, kPanelPeriod, 1, 0, 12);
    mesh.group("Upper", upper);
    wallRect(mesh, x, facing, kWallBackZ, kWallFrontZ, kWainscotTop, kWallTop, kUpperPeriod, 1, 0, 12);

    // Chair rail and a skirting at the floor, standing out from the wall.
    mesh.group("Trim", trim);
    float out = x + facing * 1.5f;
    mesh.box({std::fmin(x, out), kWainscotTop - 1.5f, kWallBackZ}, {std::fmax(x, out), kWainscotTop + 1.5f, kWallFrontZ}, 0, false);
    mesh.box({std::fmin(x, out), 0, kWallBackZ}, {std::fmax(x, out), 4, kWallFrontZ}, 0, false);

    // Pilasters with a lamp each, and two lit signs between them. They stand no deeper
    // than the capping, so they never hang over a gutter.
    mesh.group("Pilasters", pillar);
    float face = x + facing * 3;
    for (float z = 0; z <= 1000; z += 200)
        mesh.box({std::fmin(x, face), kWallBottom, z - 6}, {std::fmax(x, face), kWallTop, z + 6}, 1.0f / 48, false);
    mesh.group("Sconces", sconceMat);
    float lamp = face + facing * 1.5f;
    for (float z = 0; z <= 1000; z += 200)
        mesh.box({std::fmin(face, lamp), 116, z - 3}, {std::fmax(face, lamp), 128, z + 3}, 0, false);
    mesh.group("Signs", signMat);
    float signFace = x + facing * 1.0f;
    for (float z : {300.0f, 700.0f}) {
        mesh.box({std::fmin(x, signFace), 80, z - 70}, {std::fmax(x, signFace), 115, z + 70}, 0, false);
        // The box's own faces map the whole picture; draw the readable side once more
        // just in front so the text runs the right way for the player.
        wallRect(mesh, signFace + facing * 0.05f, facing, z - 70, z + 70, 80, 115, 0);
    }
}

// A plain turned pin, light enough for a house of racks: eight sides, white, with the
// two red neck stripes as open bands laid just over it.
constexpr int kRackPinSides = 8;
constexpr int kMostLanesToAWall = 9; // the right wall of house size 4

const std::vector<std::array<float, 2>> kRackPinProfile{{1.1f, 0}, {2.38f, 4.5f}, {1.9f, 7.2f}, {1.2f, 9.25f},
    {1.0f, 10.7f}, {1.25f, 13.0f}, {0.7f, 14.85f}, {0, 15}};
constexpr std::array<std::array<float, 2>, 2> kRackPinStripes{{{9.3f, 9.8f}, {10.4f, 10.9f}}};

// The radius of the profile at a height, a little proud of it.
float rackPinRadius(float y)
{
    for (size_t i = 0; i + 1 < kRackPinProfile.size(); ++i) {
        const auto& a = kRackPinProfile[i];
        const auto& b = kRackPinProfile[i + 1];
        if (y >= a[1] && y <= b[1]) return mix(a[0], b[0], (y - a[1]) / (b[1] - a[1])) + 0.03f;
    }
    return 0;
}

void stripeBand(MeshBuilder& mesh, float y0, float y1)
{
    float r0 = rackPinRadius(y0), r1 = rackPinRadius(y1);
    auto corner = [&](float r, float y, int j) {
        float a = 2 * kPi * j / kRackPinSides;
        return Corner{{r * std::sin(a), y, r * std::cos(a)}, {std::sin(a), 0, std::cos(a)}, 0, 0};
    };
    for (int j = 0; j < kRackPinSides; ++j)
        mesh.quad(corner(r0, y0, j), corner(r0, y0, j + 1), corner(r1, y1, j + 1), corner(r1, y1, j));
}

template <typename Fn> void forEachRackSpot(float facing, int lane, Fn fn)
{
    float laneX = facing * (kLaneSpacing / 2 + kLaneSpacing / 4 + kLaneSpacing / 2 * static_cast<float>(lane));
    for (const auto& spot : kRack) fn(V3{laneX + spot[0], 0, spot[1]});
}

// Each lane's rack is a mesh of its own, so a smaller house, which cuts off the racks
// beyond the player's lane, need not send them at all.
void buildRacks(MeshBuilder& mesh, float facing)
{
    int body = mesh.material(coloured("RackPin", hex(0xe8e4dc), 0.4f, 30));
    int stripe = mesh.material(coloured("RackPinStripe", hex(0xb8101c), 0.3f, 20));
    for (int lane = 0; lane < kMostLanesToAWall; ++lane) {
        const std::string number = std::to_string(lane + 1);
        mesh.group("RackPins" + number, body);
        forEachRackSpot(facing, lane, [&](V3 at) {
            mesh.push(Affine::translation(at));
            mesh.lathe(kRackPinProfile, kRackPinSides);
            mesh.pop();
        });
        mesh.group("RackPinStripes" + number, stripe);
        forEachRackSpot(facing, lane, [&](V3 at) {
            mesh.push(Affine::translation(at));
            for (const auto& band : kRackPinStripes) stripeBand(mesh, band[0], band[1]);
            mesh.pop();
        });
    }
}

} // namespace

void writeHouseWalls(DataWriter& out)
{
    Font font("DejaVuSans-Bold.ttf");
    out.texture("WallPanel.bmp", paintWainscot());
    out.texture("WallUpper.bmp", paintUpperWall());
    out.texture("WallSign.bmp", paintSign(font));
    out.texture("Sconce.bmp", paintSconce());
    for (auto [name, facing] : {std::pair{"Lane_RightWall.ms3d", -1.0f}, std::pair{"Lane_LeftWall.ms3d", 1.0f}}) {
        MeshBuilder mesh;
        buildWall(mesh, facing);
        buildRacks(mesh, facing);
        out.model(name, mesh);
    }
}

} // namespace world
