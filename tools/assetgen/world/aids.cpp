// Aiming aids drawn on the lane while the player aims: the target arrow, the dots
// from the ball to the target, and the power meter with its bending spin arrow.
// The target stands; the rest lie flat facing up, the meter and spin arrow running
// towards -z, the way the ball goes.
#include <cmath>

#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

// A flat polygon facing up, as a fan from its first point (convex, listed
// counter-clockwise seen from above: towards -z from +x).
void flatFan(MeshBuilder& mesh, const std::vector<std::array<float, 2>>& xz, float y, float s0 = 0, float s1 = 1)
{
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (auto& p : xz) {
        minX = std::fmin(minX, p[0]), maxX = std::fmax(maxX, p[0]);
        minZ = std::fmin(minZ, p[1]), maxZ = std::fmax(maxZ, p[1]);
    }
    auto corner = [&](const std::array<float, 2>& p) {
        return Corner{{p[0], y, p[1]}, {0, 1, 0}, mix(s0, s1, (p[0] - minX) / (maxX - minX)), (p[1] - minZ) / (maxZ - minZ)};
    };
    for (size_t i = 1; i + 1 < xz.size(); ++i) mesh.triangle(corner(xz[0]), corner(xz[i]), corner(xz[i + 1]));
}

Image gradient(int w, int h, Rgb top, Rgb bottom, Rgb rim)
{
    Image image(w, h);
    paintEach(image, [&](float u, float v) {
        Rgb c = mix(top, bottom, v);
        float edge = std::fmin(u, 1 - u);
        return mix(rim, c, smoothstep(0.0f, 0.18f, edge));
    });
    return image;
}

// The target stands over its spot instead of lying on it: from the bowler's camera a
// flat mark 200 inches off is seen edge-on, a few pixels high. It leans back 15
// degrees, so it faces a camera a little above it, and points down at the spot from
// just above the ring the renderer draws round it.
constexpr float kTargetLean = 15;

// A convex polygon in the standing target's plane, as a fan from its first point:
// (across, up) pairs listed counter-clockwise seen from the camera's side, `lift`
// in front of the plane.
void standingFan(MeshBuilder& mesh, const std::vector<std::array<float, 2>>& points, float lift, float height)
{
    const V3 across{1, 0, 0}, up{0, std::cos(radians(kTargetLean)), -std::sin(radians(kTargetLean))};
    const V3 facing = cross(across, up);
    float minX = 1e9f, maxX = -1e9f;
    for (auto& p : points) minX = std::fmin(minX, p[0]), maxX = std::fmax(maxX, p[0]);
    auto corner = [&](const std::array<float, 2>& p) {
        return Corner{across * p[0] + up * p[1] + facing * lift, facing, (p[0] - minX) / (maxX - minX), p[1] / height};
    };
    for (size_t i = 1; i + 1 < points.size(); ++i) mesh.triangle(corner(points[0]), corner(points[i]), corner(points[i + 1]));
}

void writeTargetArrow(DataWriter& out)
{
    // A hot core with a pale rim on a dark border wide enough to survive the distance;
    // the picture's top, yellow, at the tip.
    out.texture("AimArrow.bmp", gradient(32, 64, hex(0xfff46a), hex(0xff6a00), hex(0xffffe8)));
    MeshBuilder mesh;
    // Outline first, then the arrow a little in front of it. A concave arrow as two
    // convex parts: the head, its tip on the spot, and the tail above it.
    const float height = 9.65f, tipLift = 5.0f;
    mesh.push(Affine::translation({0, tipLift, 0}));
    mesh.group("Outline", mesh.material(glowing("AimOutline", "", hex(0x140800))));
    standingFan(mesh, {{0, 0}, {3.7f, 5.85f}, {-3.7f, 5.85f}}, 0, height);
    standingFan(mesh, {{-1.75f, 5.3f}, {1.75f, 5.3f}, {1.75f, 9.65f}, {-1.75f, 9.65f}}, 0, height);
    mesh.group("Arrow", mesh.material(glowing("AimArrow", "AimArrow.bmp")));
    standingFan(mesh, {{0, 0.9f}, {2.8f, 5.3f}, {-2.8f, 5.3f}}, 0.06f, height);
    standingFan(mesh, {{-1.1f, 5.3f}, {1.1f, 5.3f}, {1.1f, 8.9f}, {-1.1f, 8.9f}}, 0.06f, height);
    mesh.pop();
    out.model("Arrow.ms3d", mesh);
}

// Seen edge-on down the lane a dot is a thin dash: a wide one, on a dark rim that
// keeps it apart from the pale maple.
void writeGoldDots(DataWriter& out)
{
    MeshBuilder mesh;
    mesh.group("Rim", mesh.material(glowing("GoldDotRim", "", hex(0x2a1400))));
    mesh.disc({0, 0.02f, 0}, 1.35f, 16);
    mesh.group("Dot", mesh.material(glowing("GoldDot", "", hex(0xffd24a))));
    mesh.disc({0, 0.05f, 0}, 1.05f, 16);
    out.model("GoldDots.ms3d", mesh);
}

void writePowerMeter(DataWriter& out)
{
    // Meter pieces are one unit long towards -z; the renderer stretches them to 18.
    out.texture("PowerMeter.bmp", gradient(16, 128, hex(0xff2010), hex(0xffe020), hex(0xffffff)));
    {
        MeshBuilder mesh;
        mesh.group("Back", mesh.material(glowing("PowerBack", "", hex(0x1a1a22))));
        mesh.rect({-1.5f, 0, 0}, {3.0f, 0, 0}, {0, 0, -1}, 0, 0, 1, 1);
        mesh.group("Rails", mesh.material(glowing("PowerRails", "", hex(0xd8dde6))));
        mesh.rect({-1.75f, 0.06f, 0}, {0.3f, 0, 0}, {0, 0, -1}, 0, 0, 1, 1);
        mesh.rect({1.45f, 0.06f, 0}, {0.3f, 0, 0}, {0, 0, -1}, 0, 0, 1, 1);
        out.model("Power_Sides.ms3d", mesh);
    }
    {
        MeshBuilder mesh;
        mesh.group("Meter", mesh.material(glowing("PowerMeter", "PowerMeter.bmp")));
        // t = 1 (the picture's bottom, yellow) at the start, red at the far end.
        mesh.rect({-1.3f, 0.03f, 0}, {2.6f, 0, 0}, {0, 0, -1}, 0, 1, 1, 0);
        out.model("Power_Meter.ms3d", mesh);
    }
    {
        MeshBuilder mesh;
        mesh.group("Base", mesh.material(glowing("PowerBase", "", hex(0xd8dde6))));
        flatFan(mesh, {{-1.7f, 0.5f}, {1.7f, 0.5f}, {2.0f, 0.2f}, {2.0f, -0.4f}, {1.7f, -0.7f}, {-1.7f, -0.7f},
                          {-2.0f, -0.4f}, {-2.0f, 0.2f}},
            0.09f);
        out.model("Power_Base.ms3d", mesh);
    }
}

// Spin arrow pieces: each starts at its joint (z = 0) and runs 2.5 towards -z, where
// the next piece is turned by the spin. A round joint under each start hides the gap
// a bend opens.
void writeSpinArrow(DataWriter& out)
{
    Surface body = glowing("SpinArrow", "", hex(0x3ad6ff));
    Surface joint = glowing("SpinJoint", "", hex(0x1c9bd0));
    const float half = 0.55f;
    auto shaft = [&](MeshBuilder& mesh, float from, float to) {
        mesh.rect({-half, 0.06f, from}, {2 * half, 0, 0}, {0, 0, to - from}, 0, 0, 1, 1);
    };
    auto roundJoint = [&](MeshBuilder& mesh) {
        mesh.group("Joint", mesh.material(joint));
        mesh.disc({0, 0.03f, 0}, half, 10);
    };
    {
        MeshBuilder mesh;
        mesh.group("Shaft", mesh.material(body));
        shaft(mesh, 0.4f, -2.5f);
        mesh.disc({0, 0.06f, 0.4f}, half, 10);
        out.model("Arrow_Base.ms3d", mesh);
    }
    {
        MeshBuilder mesh;
        mesh.group("Shaft", mesh.material(body));
        shaft(mesh, 0, -2.5f);
        roundJoint(mesh);
        out.model("Arrow_Mid.ms3d", mesh);
    }
    {
        MeshBuilder mesh;
        mesh.group("Head", mesh.material(body));
        shaft(mesh, 0, -0.5f);
        flatFan(mesh, {{0, -4.0f}, {-1.6f, -0.5f}, {1.6f, -0.5f}}, 0.06f);
        roundJoint(mesh);
        out.model("Arrow_Head.ms3d", mesh);
    }
}

} // namespace

void writeAimingAids(DataWriter& out)
{
    writeTargetArrow(out);
    writeGoldDots(out);
    writePowerMeter(out);
    writeSpinArrow(out);
}

} // namespace world
