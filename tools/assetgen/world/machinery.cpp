// The pinsetter, the sweeper bar, and the ball return with its wheel and lights.
#include <cmath>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/common/paint.h"
#include "tools/assetgen/common/text.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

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
    // Holes where the pins pass, mapped on the table's underside.
    for (const auto& spot : kRack) {
        float u = (spot[0] + kTableHalfWidth) / (2 * kTableHalfWidth);
        float v = (kTableFront - (spot[1] + kSetterShift)) / (kTableFront - kTableBack);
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
        return c * (0.85f + 0.15f * (1 - v));
    });
    return image;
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

    // Cups that close round the pin heads, open below, seen inside and out.
    mesh.group("Cups", mesh.material(coloured("SetterCups", hex(0x8a9490), 0.5f, 30)));
    for (const auto& spot : kRack) {
        mesh.push(Affine::translation({spot[0], 0, spot[1] + kSetterShift}));
        mesh.cylinder(1.6f, kCupBottom, kTableBottom, 8, false, false);
        mesh.pop();
    }
    mesh.doubleSideCurrentGroup();

    // The frame above the table, up into the machine.
    mesh.group("Frame", mesh.material(coloured("SetterFrame", hex(0x3b4240), 0.3f, 20)));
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
    fillRect(image, 0, 0, 512, 5, hex(0xc9ced6));
    fillRect(image, 0, 59, 512, 64, hex(0xc9ced6));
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
    mesh.group("Frame", mesh.material(coloured("SweeperFrame", hex(0x9aa3ad), 0.6f, 40)));
    mesh.rect({-w, top, depth}, {2 * w, 0, 0}, {0, 0, -depth}, 0, 0, 1, 1); // top
    mesh.rect({-w, 0, 0}, {2 * w, 0, 0}, {0, 0, depth}, 0, 0, 1, 1);         // bottom
    for (float x : {-w - 0.4f, w - 0.2f}) mesh.box({x, 0, -0.2f}, {x + 0.6f, 14, depth + 0.2f});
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
        if (r > 0.72f) return hex(0xb8bec6);                                   // rim
        if (r < 0.2f) return r < 0.08f ? hex(0x555a60) : hex(0xc9ced6);       // hub
        float spoke = std::fabs(std::sin(a * 2.5f));
        return spoke < 0.22f ? hex(0xb0b6be) : hex(0x101012);
    });
    return image;
}

void writeWheel(DataWriter& out)
{
    out.texture("ReturnWheel.bmp", paintWheel());
    MeshBuilder mesh;
    mesh.push(Affine::rotationZ(-90)); // the lathe's y axis becomes the wheel's x axis
    mesh.group("Tread", mesh.material(coloured("WheelTread", hex(0x202020), 0.2f, 10)));
    mesh.cylinder(3.8f, -1.1f, 1.1f, 16, false, false, 6);
    mesh.group("Sides", mesh.material(textured("WheelSides", "ReturnWheel.bmp", 0.9f, 0.8f, 0.5f, 30)));
    mesh.disc({0, 1.1f, 0}, 3.8f, 16, true);
    mesh.disc({0, -1.1f, 0}, 3.8f, 16, false);
    mesh.pop();
    out.model("BallReturnWheel.ms3d", mesh);
}

// The hood in its frame: side walls at x = +-7 follow this profile in (z, y).
const std::vector<std::array<float, 2>> kHoodProfile{{-6, 0}, {12, 0}, {12, 23.5f}, {12, 25}, {0, 30}, {-6, 30}};
constexpr float kHoodHalfWidth = 7;
// The light panel runs from the hood's front top edge up to its roof.
constexpr V3 kPanelLow{0, 25, 12}, kPanelHigh{0, 30, 0};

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
        fillDisc(image, u * 256, v * 256, 12, hex(0x3a0606));
    }
    font.drawCentred(image, "PINS", 128, 236, 18, hex(0x9aa3ad));
    return image;
}

Image paintHoodShell()
{
    Image image(256, 256);
    paintEach(image, [](float u, float v) {
        // Deep red lacquer with a chrome band near the bottom.
        Rgb c = hex(0x8c1020) * (0.85f + 0.25f * (1 - v));
        if (v > 0.78f && v < 0.86f) c = hex(0xc9ced6) * (0.8f + 0.3f * std::sin(u * 20));
        return c;
    });
    return image;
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
    const float hw = kHoodHalfWidth;
    // Side walls: fans over the profile, outside and inside.
    auto sideWall = [&](float x, bool outwards) {
        for (size_t i = 1; i + 1 < kHoodProfile.size(); ++i) {
            auto corner = [&](const std::array<float, 2>& p) {
                return Corner{{x, p[1], p[0]}, {outwards == (x > 0) ? 1.0f : -1.0f, 0, 0}, (p[0] + 6) / 18, 1 - p[1] / 30};
            };
            Corner a = corner(kHoodProfile[0]), b = corner(kHoodProfile[i]), c = corner(kHoodProfile[i + 1]);
            // The profile runs clockwise seen from +x.
            if (a.n.x > 0)
                mesh.triangle(a, c, b);
            else
                mesh.triangle(a, b, c);
        }
    };
    mesh.group("HoodShell", shell);
    sideWall(hw, true);
    sideWall(-hw, true);
    // Roof, back and front lip.
    mesh.rect({-hw, 30, 0}, {2 * hw, 0, 0}, {0, 0, -6}, 0, 0, 1, 0.3f);
    mesh.rect({hw, 0, -6}, {-2 * hw, 0, 0}, {0, 30, 0}, 0, 1, 1, 0);
    mesh.rect({-hw, 23.5f, 12}, {2 * hw, 0, 0}, {0, 1.5f, 0}, 0, 0.85f, 1, 0.8f);
    mesh.group("HoodInside", inside);
    sideWall(hw, false);
    sideWall(-hw, false);
    mesh.rect({-hw, 0, -6}, {2 * hw, 0, 0}, {0, 30, 0}, 0, 0, 1, 1);
    mesh.rect({hw, 23.5f, 12}, {-2 * hw, 0, 0}, {0, 0, -18}, 0, 0, 1, 1); // ceiling over the wheel

    mesh.group("LightPanel", panel);
    mesh.rect(kPanelLow + V3{-hw, 0, 0}, {2 * hw, 0, 0}, kPanelHigh - kPanelLow, 0, 1, 1, 0);

    // The rack: a cabinet under two rails on which the ball rolls to the bowler.
    mesh.group("Rack", shell);
    mesh.box({-4.5f, 0, 12}, {4.5f, 13.5f, 81}, 0, false);
    mesh.group("Rails", metal);
    for (float x : {-2.95f, 2.95f}) {
        mesh.push(Affine::translation({x, 15.45f, 12}) * Affine::rotationX(90));
        mesh.cylinder(0.45f, 0, 70, 8, false, false);
        mesh.pop();
        // Posts from the cabinet up to the rail.
        for (float z : {20.0f, 50.0f, 78.0f}) mesh.box({x - 0.3f, 13.5f, z - 0.3f}, {x + 0.3f, 15.2f, z + 0.3f}, 0, false);
    }
    // End stop the ball settles against.
    mesh.group("EndStop", inside);
    mesh.box({-3.6f, 13.5f, 80}, {3.6f, 17.5f, 81.5f}, 0, false);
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
