// The pin and its shadow. Origin at the pin's centre, 7.5 above its base.
#include <cmath>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

constexpr float kPinHeight = 15;
// The head's widest ring; above it the top is a half-ellipse, so the dome meets the
// head without a crease and closes on the axis.
constexpr float kHeadHeight = 13.5f, kHeadRadius = 1.275f;

// Radius against height above the base through the regulation diameters: base 2.03,
// belly 4.766 at 4.5, neck 1.8 at 10, head 2.55 at 13.5. The knots between them set
// the curve's fullness; the belly, neck and head are knots so the curve turns there.
struct Knot {
    float height, radius;
};
const std::vector<Knot> kBody{{0, 1.015f}, {1.5f, 1.72f}, {3.0f, 2.2f}, {4.5f, 2.383f}, {6.0f, 2.25f},
    {7.5f, 1.84f}, {8.8f, 1.22f}, {10.0f, 0.9f}, {11.1f, 0.98f}, {12.4f, 1.2f}, {kHeadHeight, kHeadRadius}};

// Monotone cubic through the knots: smooth, and it never overshoots, so the belly,
// neck and head stay exactly the widths above.
float bodyRadius(float h)
{
    size_t n = kBody.size();
    std::vector<float> slope(n - 1), tangent(n);
    for (size_t i = 0; i + 1 < n; ++i)
        slope[i] = (kBody[i + 1].radius - kBody[i].radius) / (kBody[i + 1].height - kBody[i].height);
    tangent[0] = slope[0];
    tangent[n - 1] = 0; // the head's widest ring
    for (size_t i = 1; i + 1 < n; ++i)
        tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0 : 2 / (1 / slope[i - 1] + 1 / slope[i]);
    size_t i = 0;
    while (i + 2 < n && h > kBody[i + 1].height) ++i;
    float span = kBody[i + 1].height - kBody[i].height;
    float t = clamp01((h - kBody[i].height) / span);
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * kBody[i].radius + (t3 - 2 * t2 + t) * span * tangent[i]
        + (-2 * t3 + 3 * t2) * kBody[i + 1].radius + (t3 - t2) * span * tangent[i + 1];
}

// The outline bottom to top as (radius, height): a small round at the base's edge,
// the body in even steps, the dome in even angles.
std::vector<std::array<float, 2>> pinProfile(int bodyRings, int domeRings)
{
    std::vector<std::array<float, 2>> out{{0.82f, 0}, {0.97f, 0.05f}};
    for (int i = 1; i <= bodyRings; ++i) {
        float h = kHeadHeight * i / bodyRings;
        out.push_back({bodyRadius(h), h});
    }
    for (int i = 1; i <= domeRings; ++i) {
        float a = 0.5f * kPi * i / domeRings;
        out.push_back({i == domeRings ? 0 : kHeadRadius * std::cos(a), kHeadHeight + (kPinHeight - kHeadHeight) * std::sin(a)});
    }
    return out;
}

// The lacquer's form is baked in as well as lit: the lamps sit behind the camera, so
// without it a pin facing the player is one flat white. The top stays below full
// white (about 240 of 255) so a lamp's highlight still has somewhere to go.
Image paintPin()
{
    Image image(128, 256);
    paintEach(image, [](float u, float v) {
        float h = (1 - v) * kPinHeight;
        float n = noise::fbm2(u * 8, v * 16, 5, 3, 8, 0);
        Rgb lacquer = mix(hex(0xdcd6ca), hex(0xf1efe9), smoothstep(0.0f, 9.0f, h));
        // Shade where the surface turns under: the belly's underside, under the head.
        float under = 0.07f * (1 - smoothstep(0.0f, 2.2f, h)) + 0.05f * smoothstep(9.0f, 10.0f, h) * (1 - smoothstep(10.2f, 11.6f, h));
        // The top of the dome catches the ceiling lights.
        float crown = 0.03f * smoothstep(13.8f, 15.0f, h);
        Rgb c = lacquer * (1 - under + crown) * (0.985f + 0.03f * n);
        auto stripe = [&](float from, float to) { return smoothstep(from - 0.04f, from + 0.04f, h) * (1 - smoothstep(to - 0.04f, to + 0.04f, h)); };
        float red = std::fmax(stripe(9.25f, 9.75f), stripe(10.45f, 10.95f));
        c = mix(c, hex(0xb80e1b), red);
        c = {std::fmin(c.r, 0.945f), std::fmin(c.g, 0.945f), std::fmin(c.b, 0.945f)};
        return c;
    });
    return image;
}

std::vector<std::array<float, 2>> centred(const std::vector<std::array<float, 2>>& profile, float drop)
{
    std::vector<std::array<float, 2>> out = profile;
    for (auto& p : out) p[1] -= drop;
    return out;
}

} // namespace

void writePins(DataWriter& out)
{
    out.texture("Pin.bmp", paintPin());
    {
        MeshBuilder mesh;
        // Lit below full: two lamps and the ambient on a pin facing the camera add to
        // about 0.95, so the lacquer keeps its roundness instead of clipping to white.
        mesh.group("Pin", mesh.material(textured("Pin", "Pin.bmp", 0.46f, 0.55f, 0.35f, 60)));
        // 24 sides and 42 rings: at the title's full-screen size a side's chord falls
        // within a pixel of the circle, and ten pins of every lane in the house stay
        // affordable (about 2,000 triangles a pin).
        mesh.lathe(centred(pinProfile(32, 8), kPinHeight / 2), 24, 1, 0);
        out.model("Pin.ms3d", mesh);
    }
    {
        // Flattened onto the floor by the renderer; both faces, so the silhouette is
        // whole whichever way the pin leans.
        MeshBuilder mesh;
        mesh.group("Shadow", mesh.material(shadow("PinShadow", hex(0x120c08))));
        std::vector<std::array<float, 2>> coarse{{0.95f, 0}, {2.0f, 2.0f}, {2.383f, 4.5f}, {1.9f, 7.2f},
            {0.95f, 9.8f}, {1.2f, 12.4f}, {1.2f, 14.0f}, {0, 15}};
        mesh.lathe(centred(coarse, kPinHeight / 2), 12, 1, 0);
        mesh.doubleSideCurrentGroup();
        out.model("PinShadow.ms3d", mesh);
    }
}

} // namespace world
