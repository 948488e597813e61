// The pinsetter, the sweeper bar, and the ball return with its wheel and lights.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/common/paint.h"
#include "tools/assetgen/common/text.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

// A round tube along a path. The rings are carried along the path without twisting,
// starting from `reference` (any direction not along the first segment).
void tube(MeshBuilder& mesh, const std::vector<V3>& path, float radius, int sides, bool closed, V3 reference)
{
    size_t count = path.size();
    auto tangentAt = [&](size_t i) {
        V3 ahead = i + 1 < count ? path[i + 1] : (closed ? path[0] : path[i]);
        V3 behind = i > 0 ? path[i - 1] : (closed ? path[count - 1] : path[i]);
        return normalize(ahead - behind);
    };
    std::vector<std::vector<Corner>> rings(count);
    V3 n = reference;
    for (size_t i = 0; i < count; ++i) {
        V3 t = tangentAt(i);
        n = normalize(n - t * dot(n, t));
        V3 b = cross(t, n);
        for (int j = 0; j <= sides; ++j) {
            float a = 2 * kPi * j / sides;
            V3 out = n * std::cos(a) + b * std::sin(a);
            rings[i].push_back({path[i] + out * radius, out, static_cast<float>(j) / sides, static_cast<float>(i) / count});
        }
    }
    size_t segments = closed ? count : count - 1;
    for (size_t i = 0; i < segments; ++i) {
        const auto& r0 = rings[i];
        const auto& r1 = rings[(i + 1) % count];
        for (int j = 0; j < sides; ++j) mesh.quad(r0[j], r0[j + 1], r1[j + 1], r1[j]);
    }
    if (closed) return;
    for (bool end : {false, true}) {
        const auto& ring = end ? rings.back() : rings.front();
        V3 t = end ? tangentAt(count - 1) : tangentAt(0) * -1.0f;
        Corner centre{end ? path.back() : path.front(), t, 0.5f, 0.5f};
        for (int j = 0; j < sides; ++j) {
            Corner a = ring[j], b = ring[j + 1];
            a.n = b.n = t;
            if (end)
                mesh.triangle(centre, a, b);
            else
                mesh.triangle(centre, b, a);
        }
    }
}

// Points on the arc centre + u cos a + v sin a, a from a0 to a1 (degrees), both ends included.
std::vector<V3> arc(V3 centre, V3 u, V3 v, float a0, float a1, int steps)
{
    std::vector<V3> out;
    for (int i = 0; i <= steps; ++i) {
        float a = radians(mix(a0, a1, static_cast<float>(i) / steps));
        out.push_back(centre + u * std::cos(a) + v * std::sin(a));
    }
    return out;
}

void append(std::vector<V3>& to, const std::vector<V3>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Darkens towards the bottom of a picture and in a few soft smudges: the dust and ball
// grime that collect on machinery low down.
float grime(float u, float v, uint32_t seed)
{
    float smudge = noise::fbm2(u * 6, v * 6, seed, 4, 6, 6);
    return 1 - 0.22f * smoothstep(0.55f, 1.0f, v) - 0.12f * smoothstep(0.55f, 0.8f, smudge);
}

// The renderer draws the setter 2.25 further down the lane than the spots, so its
// cups sit over the spots at rack z + 2.25.
constexpr float kSetterShift = 2.25f;
// At height 0 the setter's cups close round the heads of pins standing on the deck.
constexpr float kCupBottom = 11.6f, kTableBottom = 15.6f, kTableTop = 17.4f;
constexpr float kTableFront = 6.5f, kTableBack = -30.5f, kTableHalfWidth = 27;

Image paintSetterTable()
{
    Image image(256, 256);
    paint::brushedMetal(image, hex(0x5f6b66), 0.25f, 31);
    // Worn bright round the edge where the plate was cut and handled.
    paintEach(image, [&](float u, float v) {
        Rgb c = image.sample(u, v) * grime(u, v, 33);
        float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
        return c + grey(0.18f * (1 - smoothstep(0.0f, 0.025f, edge)));
    });
    // Holes where the pins pass, mapped on the table's underside, each with a ring of
    // grime where the cups rub.
    for (const auto& spot : kRack) {
        float u = (spot[0] + kTableHalfWidth) / (2 * kTableHalfWidth);
        float v = (kTableFront - (spot[1] + kSetterShift)) / (kTableFront - kTableBack);
        fillDisc(image, u * 256, v * 256, 16, hex(0x202322), 0.5f);
        fillDisc(image, u * 256, v * 256, 12, hex(0x0c0d0d));
        fillDisc(image, u * 256, v * 256, 9, hex(0x020202));
    }
    return image;
}

Image paintHazardEdge()
{
    Image image(256, 32);
    paintEach(image, [](float u, float v) {
        bool yellow = static_cast<int>((u * 256 + v * 32) / 16) % 2 == 0;
        Rgb c = yellow ? hex(0xf2c20f) : hex(0x1a1a1a);
        // A rolled bevel along both long edges: bright on top, shadowed underneath.
        float bevel = 0.25f * (1 - smoothstep(0.0f, 0.12f, v)) - 0.3f * smoothstep(0.85f, 1.0f, v);
        return c * ((0.85f + 0.15f * (1 - v) + bevel) * grime(u, v * 0.5f + 0.5f, 35));
    });
    return image;
}

// The steel frame that carries the cups: square beams between the rows of holes,
// along the table's sides, and a collar round each hole, on the top where the
// player's camera sees them.
void addSetterFrame(MeshBuilder& mesh, int steel)
{
    mesh.group("Beams", steel);
    const float high = kTableTop + 1.2f, w = kTableHalfWidth - 0.2f;
    for (float z : {5.6f, -3.75f, -11.75f, -19.75f, -29.6f}) mesh.box({-w, kTableTop, z - 0.6f}, {w, high, z + 0.6f}, 0, false);
    for (float x : {-w, w - 1.2f}) mesh.box({x, kTableTop, -29.0f}, {x + 1.2f, high, 5.0f}, 0, false);
    for (const auto& spot : kRack) {
        V3 centre{spot[0], kTableTop + 0.3f, spot[1] + kSetterShift};
        std::vector<V3> ring = arc(centre, {0, 0, 2.6f}, {2.6f, 0, 0}, 0, 330, 11);
        tube(mesh, ring, 0.35f, 5, true, {0, 1, 0});
    }
}

void writePinSetter(DataWriter& out)
{
    out.texture("SetterTable.bmp", paintSetterTable());
    out.texture("HazardEdge.bmp", paintHazardEdge());
    MeshBuilder mesh;
    const float front = kTableFront, back = kTableBack, w = kTableHalfWidth;
    mesh.group("Table", mesh.material(textured("SetterTable", "SetterTable.bmp", 0.8f, 0.7f, 0.4f, 20)));
    // Underside (seen from the deck), mapped as the holes were painted; then the top.
    mesh.rect({-w, kTableBottom, back}, {2 * w, 0, 0}, {0, 0, front - back}, 0, 1, 1, 0);
    mesh.rect({-w, kTableTop, front}, {2 * w, 0, 0}, {0, 0, back - front}, 0, 0, 1, 1);
    mesh.group("Edge", mesh.material(textured("SetterEdge", "HazardEdge.bmp", 0.9f, 0.7f)));
    const float h = kTableTop - kTableBottom;
    mesh.rect({-w, kTableBottom, front}, {2 * w, 0, 0}, {0, h, 0}, 0, 1, 4, 0);
    mesh.rect({w, kTableBottom, back}, {-2 * w, 0, 0}, {0, h, 0}, 0, 1, 4, 0);
    mesh.rect({w, kTableBottom, front}, {0, 0, back - front}, {0, h, 0}, 0, 1, 3, 0);
    mesh.rect({-w, kTableBottom, back}, {0, 0, front - back}, {0, h, 0}, 0, 1, 3, 0);

    // Cups that close round the pin heads: bells flared at the mouth, open below, seen
    // inside and out. Both lamps face them squarely, so the steel is mixed dark enough
    // that it stays below the white of the pins beneath.
    mesh.group("Cups", mesh.material(coloured("SetterCups", hex(0x586260), 0.15f, 30)));
    const std::vector<std::array<float, 2>> bell{{1.95f, kCupBottom}, {1.72f, kCupBottom + 0.5f},
        {1.6f, kCupBottom + 1.4f}, {1.55f, kTableBottom}};
    for (const auto& spot : kRack) {
        mesh.push(Affine::translation({spot[0], 0, spot[1] + kSetterShift}));
        mesh.lathe(bell, 12, 1, 0);
        mesh.pop();
    }
    mesh.doubleSideCurrentGroup();

    int steel = mesh.material(coloured("SetterFrame", hex(0x3d4543), 0.35f, 25));
    addSetterFrame(mesh, steel);
    // The uprights above the table, up into the machine.
    mesh.group("Frame", steel);
    for (float x : {-24.0f, 24.0f})
        for (float z : {3.0f, -27.0f}) mesh.box({x - 1, kTableTop, z - 1}, {x + 1, kTableTop + 14, z + 1}, 0, false);
    mesh.box({-25, kTableTop + 10, 2}, {25, kTableTop + 12, 4}, 0, false);
    mesh.box({-25, kTableTop + 10, -28}, {25, kTableTop + 12, -26}, 0, false);
    out.model("PinSetter.ms3d", mesh);
}

Image paintSweeperFace(const Font& font)
{
    Image image(512, 64);
    paint::brushedMetal(image, hex(0x23304a), 0.2f, 41);
    paintEach(image, [&](float u, float v) {
        // Pins scuff the lower half; the rolled top edge catches the light.
        float scuff = noise::fbm2(u * 64, v * 4, 43, 3, 64, 4);
        float wear = smoothstep(0.5f, 0.95f, v) * smoothstep(0.55f, 0.75f, scuff) * 0.25f;
        return image.sample(u, v) * grime(u, v, 45) + grey(wear);
    });
    // Bevelled steel trims: bright on their upper halves, dark below.
    for (int y = 0; y < 6; ++y) fillRect(image, 0, y, 512, y + 1, hex(0xc9ced6) * (1.15f - 0.1f * y));
    for (int y = 58; y < 64; ++y) fillRect(image, 0, y, 512, y + 1, hex(0xc9ced6) * (1.05f - 0.09f * (y - 58)));
    font.drawCentred(image, "KEGRUSH", 256, 46, 36, hex(0xf0c419));
    return image;
}

void writePinSweeper(DataWriter& out, const Font& font)
{
    out.texture("SweeperFace.bmp", paintSweeperFace(font));
    MeshBuilder mesh;
    // The bar's face is at z = 0 towards the pit; it shoves pins ahead of it there.
    const float w = kDeckWallX - 0.5f, top = 7, depth = 1.5f;
    int face = mesh.material(textured("SweeperFace", "SweeperFace.bmp", 0.85f, 0.7f, 0.5f, 30));
    mesh.group("Face", face);
    mesh.rect({w, 0, 0}, {-2 * w, 0, 0}, {0, top, 0}, 0, 1, 1, 0);        // towards the pit
    mesh.rect({-w, 0, depth}, {2 * w, 0, 0}, {0, top, 0}, 0, 1, 1, 0);    // towards the bowler
    int frame = mesh.material(coloured("SweeperFrame", hex(0x9aa3ad), 0.3f, 40));
    mesh.group("Frame", frame);
    mesh.rect({-w, top, depth}, {2 * w, 0, 0}, {0, 0, -depth}, 0, 0, 1, 1); // top
    mesh.rect({-w, 0, 0}, {2 * w, 0, 0}, {0, 0, depth}, 0, 0, 1, 1);         // bottom
    // The hangers: a plate at each end, and a round arm from it up into the machine.
    for (float x : {-w - 0.4f, w - 0.2f}) mesh.box({x, 0, -0.2f}, {x + 0.6f, 14, depth + 0.2f});
    for (float x : {-w + 0.1f, w + 0.1f}) tube(mesh, {{x, 13, depth / 2}, {x, 30, depth / 2 + 3}}, 0.55f, 10, false, {1, 0, 0});
    // The guard: a sheet bent over the bar's top towards the bowler, which keeps the
    // flying pins off the bar's carriage; seen from both sides.
    mesh.group("Guard", frame);
    const std::vector<std::array<float, 2>> guard{{-0.2f, top}, {0.2f, top + 1.4f}, {1.2f, top + 2.5f},
        {2.8f, top + 3.1f}, {4.2f, top + 3.2f}};
    for (size_t i = 0; i + 1 < guard.size(); ++i) {
        V3 a{-w, guard[i][1], guard[i][0]}, b{-w, guard[i + 1][1], guard[i + 1][0]};
        mesh.rect(a, {2 * w, 0, 0}, b - a, 0, 0, 1, 1);
    }
    mesh.doubleSideCurrentGroup();
    // A rubber bumper along the bottom of the face.
    mesh.group("Bumper", mesh.material(coloured("SweeperBumper", hex(0x161616), 0.3f, 20)));
    tube(mesh, {{-w, 0.8f, -0.15f}, {w, 0.8f, -0.15f}}, 0.6f, 10, false, {0, 1, 0});
    out.model("PinSweeper.ms3d", mesh);
}

Image paintWheel()
{
    Image image(128, 128, hex(0x1a1a1a));
    // Spokes and hub of a cast wheel, on its flat sides.
    paintEach(image, [](float u, float v) {
        float x = u * 2 - 1, y = v * 2 - 1, r = std::hypot(x, y);
        float a = std::atan2(y, x);
        if (r > 0.98f) return hex(0x111111);
        if (r > 0.82f) return hex(0x2b2b2b) * (0.8f + 0.2f * std::sin(a * 40)); // rubber tread edge
        if (r > 0.72f) return hex(0xb8bec6) * (0.8f + 0.35f * smoothstep(0.72f, 0.8f, r) * (1 - smoothstep(0.78f, 0.82f, r)));
        if (r < 0.2f) return r < 0.08f ? hex(0x555a60) : hex(0xc9ced6);       // hub
        float spoke = std::fabs(std::sin(a * 2.5f));
        return spoke < 0.22f ? hex(0xb0b6be) * (0.75f + 0.25f * (1 - spoke / 0.22f)) : hex(0x101012);
    });
    return image;
}

void writeWheel(DataWriter& out)
{
    out.texture("ReturnWheel.bmp", paintWheel());
    MeshBuilder mesh;
    mesh.push(Affine::rotationZ(-90)); // the lathe's y axis becomes the wheel's x axis
    mesh.group("Tread", mesh.material(coloured("WheelTread", hex(0x202020), 0.2f, 10)));
    mesh.cylinder(3.8f, -1.1f, 1.1f, 24, false, false, 6);
    mesh.group("Sides", mesh.material(textured("WheelSides", "ReturnWheel.bmp", 0.9f, 0.8f, 0.5f, 30)));
    mesh.disc({0, 1.1f, 0}, 3.8f, 24, true);
    mesh.disc({0, -1.1f, 0}, 3.8f, 24, false);
    mesh.pop();
    out.model("BallReturnWheel.ms3d", mesh);
}

// The hood in its frame: a rounded box over the wheel, x within +-7 and z from -6 to
// 12, whose roof is flat behind z = 0 and slopes down to the front as the light panel.
constexpr float kHoodHalfWidth = 7, kHoodBack = -6, kHoodFront = 12, kHoodCorner = 2;
constexpr float kRoofHeight = 30, kFrontHeight = 25;
// The light panel runs from the hood's front top edge up to its roof.
constexpr V3 kPanelLow{0, kFrontHeight, kHoodFront}, kPanelHigh{0, kRoofHeight, 0};
// The mouth the ball comes out of: an arch over the rails.
constexpr float kMouthHalfWidth = 4.4f, kMouthSill = 13.5f, kMouthDepth = -3;
constexpr float kMouthSpring = kMouthSill + kMouthHalfWidth; // where the arch's curve begins

float hoodTop(float z) { return z <= 0 ? kRoofHeight : mix(kRoofHeight, kFrontHeight, z / kHoodFront); }

struct OutlinePoint {
    float x, z;
    V3 normal; // outwards, level
};

// The hood's plan, counter-clockwise seen from above, starting on the right side at
// z = 0 where the roof folds into the panel (so the walls' tops follow the fold).
std::vector<OutlinePoint> hoodOutline()
{
    const float hw = kHoodHalfWidth, r = kHoodCorner;
    struct Corner2 {
        float cx, cz, fromDegrees;
    };
    // Angles from +x towards -z: the corners in turn, back right first.
    const Corner2 corners[] = {{hw - r, kHoodBack + r, 0}, {-hw + r, kHoodBack + r, 90}, {-hw + r, kHoodFront - r, 180},
        {hw - r, kHoodFront - r, 270}};
    std::vector<OutlinePoint> out{{hw, 0, {1, 0, 0}}};
    for (int c = 0; c < 4; ++c) {
        if (c == 2) out.push_back({-hw, 0, {-1, 0, 0}});
        for (int i = 0; i <= 4; ++i) {
            float a = radians(corners[c].fromDegrees + 22.5f * i);
            V3 n{std::cos(a), 0, -std::sin(a)};
            out.push_back({corners[c].cx + r * n.x, corners[c].cz + r * n.z, n});
        }
    }
    return out;
}

Image paintLightPanel(const Font& font)
{
    Image image(256, 256);
    paint::mottle(image, hex(0x141518), 0.2f, 8, 51);
    // Sockets under every light, drawn where redLightCentre puts them.
    V3 along = normalize(kPanelHigh - kPanelLow);
    float length = std::hypot(kPanelHigh.y - kPanelLow.y, kPanelHigh.z - kPanelLow.z);
    for (int pin = 0; pin < 10; ++pin) {
        V3 c = redLightCentre(pin);
        float u = (c.x + kHoodHalfWidth) / (2 * kHoodHalfWidth);
        float w = dot(c - kPanelLow, along) / length;
        float v = 1 - w;
        fillDisc(image, u * 256, v * 256, 15, hex(0x3a3d44));
        fillDisc(image, u * 256, v * 256, 13, hex(0x5a5e66), 0.5f);
        fillDisc(image, u * 256, v * 256, 12, hex(0x3a0606));
    }
    font.drawCentred(image, "PINS", 128, 236, 18, hex(0x9aa3ad));
    return image;
}

// Red lacquer shaded from a lit top to a darker, dustier foot, with a chrome band
// near the bottom; v runs down the hood's height.
Image paintHoodShell()
{
    Image image(256, 256);
    paintEach(image, [](float u, float v) {
        float flake = noise::fbm2(u * 32, v * 32, 61, 3, 32, 32);
        Rgb c = hex(0x8c1020) * (0.8f + 0.3f * (1 - v) + 0.06f * (flake - 0.5f));
        // The rolled top edge catches the ceiling lights.
        c = c + grey(0.22f * (1 - smoothstep(0.0f, 0.05f, v)));
        if (v > 0.78f && v < 0.86f) {
            float round = std::sin((v - 0.78f) / 0.08f * kPi); // a half-round trim
            c = hex(0xc9ced6) * (0.55f + 0.45f * round + 0.1f * std::sin(u * 20));
        }
        return c * grime(u, v, 63);
    });
    return image;
}

// Faces of the hood's wall beside and above the mouth, in the front plane.
void addHoodFront(MeshBuilder& mesh)
{
    const float hw = kHoodHalfWidth - kHoodCorner, z = kHoodFront;
    auto at = [&](float x, float y) { return Corner{{x, y, z}, {0, 0, 1}, (x + kHoodHalfWidth) / (2 * kHoodHalfWidth), 1 - y / kRoofHeight}; };
    auto rect = [&](float x0, float y0, float x1, float y1) { mesh.quad(at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)); };
    rect(-hw, 0, hw, kMouthSill);
    rect(-hw, kMouthSill, -kMouthHalfWidth, kMouthSpring);
    rect(kMouthHalfWidth, kMouthSill, hw, kMouthSpring);
    // Above the arch: from each point on it, out along its radius to the wall's edge.
    const int steps = 12;
    auto rim = [&](float a) {
        V3 d{std::cos(a), std::sin(a), 0};
        float s = std::fmin(hw / std::fmax(std::fabs(d.x), 1e-4f), (kFrontHeight - kMouthSpring) / std::fmax(d.y, 1e-4f));
        return std::array<Corner, 2>{at(kMouthHalfWidth * d.x, kMouthSpring + kMouthHalfWidth * d.y), at(s * d.x, kMouthSpring + s * d.y)};
    };
    // The wall's top corners must be points of the edge, so the steps meet them exactly.
    std::vector<float> angles;
    for (int i = 0; i <= steps; ++i) angles.push_back(kPi * (1 - static_cast<float>(i) / steps));
    float cornerAngle = std::atan2(kFrontHeight - kMouthSpring, hw);
    angles.push_back(cornerAngle);
    angles.push_back(kPi - cornerAngle);
    std::sort(angles.begin(), angles.end(), std::greater<float>());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        auto a = rim(angles[i]), b = rim(angles[i + 1]);
        mesh.quad(a[0], b[0], b[1], a[1]);
    }
}

// The mouth's tunnel, lined dark: the arch carried back into the hood, a floor the
// wheel's top shows through, and a back wall.
void addHoodMouth(MeshBuilder& mesh)
{
    std::vector<V3> profile{{-kMouthHalfWidth, kMouthSill, 0}};
    append(profile, arc({0, kMouthSpring, 0}, {-kMouthHalfWidth, 0, 0}, {0, kMouthHalfWidth, 0}, 0, 180, 12));
    profile.push_back({kMouthHalfWidth, kMouthSill, 0});
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        V3 a = profile[i], b = profile[i + 1];
        V3 inward = normalize(V3{0, kMouthSpring, 0} - (a + b) * 0.5f);
        if (a.y <= kMouthSpring && b.y <= kMouthSpring && a.x == b.x) inward = {a.x > 0 ? -1.0f : 1.0f, 0, 0};
        auto c = [&](V3 p, float z) { return Corner{{p.x, p.y, z}, inward, 0, 0}; };
        mesh.quad(c(a, kHoodFront), c(a, kMouthDepth), c(b, kMouthDepth), c(b, kHoodFront));
    }
    mesh.rect({-kMouthHalfWidth, kMouthSill, kHoodFront}, {2 * kMouthHalfWidth, 0, 0}, {0, 0, kMouthDepth - kHoodFront}, 0, 0, 1, 1);
    Corner centre{{0, kMouthSpring, kMouthDepth}, {0, 0, 1}, 0, 0};
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Corner a{{profile[i].x, profile[i].y, kMouthDepth}, {0, 0, 1}, 0, 0};
        Corner b{{profile[i + 1].x, profile[i + 1].y, kMouthDepth}, {0, 0, 1}, 0, 0};
        mesh.triangle(centre, b, a);
    }
    mesh.triangle(centre, {{-kMouthHalfWidth, kMouthSill, kMouthDepth}, {0, 0, 1}, 0, 0}, {{kMouthHalfWidth, kMouthSill, kMouthDepth}, {0, 0, 1}, 0, 0});
}

} // namespace

V3 redLightCentre(int pin)
{
    const auto& spot = kRack[pin];
    V3 along = normalize(kPanelHigh - kPanelLow);
    V3 normal = normalize(cross(V3{1, 0, 0}, along));
    float w = 2.6f + (-2 - spot[1]) * 0.32f;
    return kPanelLow + V3{spot[0] * 0.3f, 0, 0} + along * w + normal * 0.04f;
}

void addBallReturnHousing(MeshBuilder& mesh, int shell, int inside, int metal, int panel)
{
    const std::vector<OutlinePoint> outline = hoodOutline();
    const size_t count = outline.size();
    auto isMouthWall = [](const OutlinePoint& a, const OutlinePoint& b) {
        return std::fabs(a.z - kHoodFront) < 1e-3f && std::fabs(b.z - kHoodFront) < 1e-3f;
    };
    // The walls round the plan, each vertex's normal level and outwards, so the
    // corners shade round; the front is left for the mouth.
    mesh.group("HoodShell", shell);
    float perimeter = 0;
    for (size_t i = 0; i < count; ++i) {
        const OutlinePoint& a = outline[i];
        const OutlinePoint& b = outline[(i + 1) % count];
        float next = perimeter + std::hypot(b.x - a.x, b.z - a.z);
        if (!isMouthWall(a, b)) {
            auto c = [&](const OutlinePoint& p, float y, float along) {
                return Corner{{p.x, y, p.z}, p.normal, along / 16, 1 - y / kRoofHeight};
            };
            mesh.quad(c(a, 0, perimeter), c(b, 0, next), c(b, hoodTop(b.z), next), c(a, hoodTop(a.z), perimeter));
        }
        perimeter = next;
    }
    addHoodFront(mesh);
    // The flat roof behind the fold: a fan over the plan's back half.
    auto roof = [&](const OutlinePoint& p) { return Corner{{p.x, kRoofHeight, p.z}, {0, 1, 0}, (p.x + 7) / 14, 0.3f * (p.z + 6) / 6}; };
    size_t fold = 0;
    while (outline[fold].x != -kHoodHalfWidth || outline[fold].z != 0) ++fold;
    for (size_t i = 1; i + 1 <= fold; ++i) mesh.triangle(roof(outline[0]), roof(outline[i]), roof(outline[i + 1]));

    mesh.group("LightPanel", panel);
    V3 along = normalize(kPanelHigh - kPanelLow);
    V3 facing = normalize(cross(V3{1, 0, 0}, along));
    float length = std::hypot(kPanelHigh.y - kPanelLow.y, kPanelHigh.z - kPanelLow.z);
    auto onPanel = [&](const OutlinePoint& p) {
        V3 at{p.x, hoodTop(p.z), p.z};
        return Corner{at, facing, (p.x + kHoodHalfWidth) / (2 * kHoodHalfWidth), 1 - dot(at - kPanelLow, along) / length};
    };
    for (size_t i = fold + 1; i + 1 <= count; ++i)
        mesh.triangle(onPanel(outline[fold]), onPanel(outline[i]), onPanel(outline[(i + 1) % count]));

    mesh.group("HoodInside", inside);
    addHoodMouth(mesh);

    // A chrome trim along the hood's top edge, and one round the mouth.
    mesh.group("Trim", metal);
    std::vector<V3> edge;
    for (const OutlinePoint& p : outline) edge.push_back({p.x, hoodTop(p.z), p.z});
    tube(mesh, edge, 0.4f, 6, true, {0, 1, 0});
    std::vector<V3> lip{{-kMouthHalfWidth - 0.3f, kMouthSill, kHoodFront}};
    append(lip, arc({0, kMouthSpring, kHoodFront}, {-kMouthHalfWidth - 0.3f, 0, 0}, {0, kMouthHalfWidth + 0.3f, 0}, 0, 180, 14));
    lip.push_back({kMouthHalfWidth + 0.3f, kMouthSill, kHoodFront});
    tube(mesh, lip, 0.35f, 5, false, {0, 0, 1});

    // The rack: a cabinet under two tube rails on which the ball rolls to the bowler.
    // The rails come out of the mouth and bend round each other at the far end.
    mesh.group("Rack", shell);
    mesh.box({-4.5f, 0, 12}, {4.5f, 13.5f, 81}, 0, false);
    mesh.group("Rails", metal);
    const float railX = 2.95f, railY = 15.45f, railEnd = 78;
    std::vector<V3> rails{{-railX, railY, 6}, {-railX, railY, railEnd}};
    append(rails, arc({0, railY, railEnd}, {-railX, 0, 0}, {0, 0, railX}, 10, 170, 12));
    rails.push_back({railX, railY, railEnd});
    rails.push_back({railX, railY, 6});
    tube(mesh, rails, 0.45f, 8, false, {0, 1, 0});
    for (float x : {-railX, railX})
        for (float z : {20.0f, 50.0f, 76.0f}) tube(mesh, {{x, 13.4f, z}, {x, railY, z}}, 0.28f, 4, false, {1, 0, 0});
    // The end stop the ball settles against: a padded hoop standing over the bend.
    mesh.group("EndStop", inside);
    std::vector<V3> hoop = arc({0, 13.5f, 80.6f}, {-3.6f, 0, 0}, {0, 4.0f, 0}, 0, 180, 12);
    tube(mesh, hoop, 0.7f, 6, false, {0, 0, 1});
}

void writeMachinery(DataWriter& out)
{
    Font font("DejaVuSans-Bold.ttf");
    writePinSetter(out);
    writePinSweeper(out, font);
    writeWheel(out);

    out.texture("HoodShell.bmp", paintHoodShell());
    out.texture("LightPanel.bmp", paintLightPanel(font));
    Image lens(64, 64);
    paintEach(lens, [](float u, float v) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        float hot = std::exp(-r * r / 0.25f);
        float glint = std::exp(-(std::pow(u - 0.38f, 2) + std::pow(v - 0.35f, 2)) / 0.006f);
        return Rgb{0.55f + 0.45f * hot, 0.04f + 0.35f * hot * hot, 0.03f + 0.25f * hot * hot} + grey(0.6f * glint);
    });
    out.texture("RedLight.bmp", lens);

    {
        MeshBuilder mesh;
        int shell = mesh.material(textured("HoodShell", "HoodShell.bmp", 0.9f, 0.7f, 0.7f, 40));
        int inside = mesh.material(coloured("HoodInside", hex(0x151515)));
        int metal = mesh.material(coloured("Rails", hex(0xd0d4da), 0.9f, 60));
        int panel = mesh.material(textured("LightPanel", "LightPanel.bmp", 0.9f, 0.8f, 0.6f, 40));
        addBallReturnHousing(mesh, shell, inside, metal, panel);
        out.model("BallReturn.ms3d", mesh);
    }
    for (int pin = 0; pin < 10; ++pin) {
        MeshBuilder mesh;
        mesh.group("Light", mesh.material(glowing("RedLight", "RedLight.bmp")));
        mesh.push(Affine::translation(redLightCentre(pin)) * Affine::rotationX(kPanelTiltDegrees));
        mesh.discFront({0, 0, 0}, 0.62f, 12);
        mesh.pop();
        out.model("RedLight" + std::to_string(pin) + ".ms3d", mesh);
    }
}

} // namespace world
