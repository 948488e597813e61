// The bowling ball, its designs, its highlight and shadows, and the debug spheres.
#include <cmath>
#include <cstdio>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/common/text.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

// The ball's picture covers the sphere by longitude (across, 0 at +z towards +x) and
// latitude (down, 0 at the top), MeshBuilder::sphere's layout, which ballSphere keeps.
V3 directionAt(float u, float v)
{
    float lat = kPi * v, lon = 2 * kPi * u;
    return {std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
}

V3 directionFor(float latDegrees, float lonDegrees)
{
    float lat = radians(latDegrees), lon = radians(lonDegrees);
    return {std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
}

enum class ShellKind { Solid, Swirl, Marble, Pearl };
struct ShellStyle {
    ShellKind kind = ShellKind::Solid;
    Rgb base, second, third;
    float sparkle = 0; // mica flakes, 0..1
    float scale = 1.5f;
    uint32_t seed = 1;
};

V3 noiseVector(V3 p, uint32_t seed, int octaves)
{
    return V3{noise::fbm3(p, seed, octaves) - 0.5f, noise::fbm3(p + V3{5.2f, 1.3f, 2.8f}, seed, octaves) - 0.5f,
        noise::fbm3(p + V3{1.7f, 9.2f, 3.1f}, seed, octaves) - 0.5f};
}

// Poured resin: the position is warped by noise, and the warped position warped again,
// so the bands stretch and fold like two colours stirred together. Every step is
// smooth, so the edges stay soft at any size.
Rgb swirl(V3 p, const ShellStyle& style)
{
    V3 q = noiseVector(p * 0.7f, style.seed, 3);
    V3 r = noiseVector(p * 0.7f + q * 2.0f + V3{1.7f, 9.2f, 0}, style.seed + 1, 3);
    float flow = noise::fbm3(p * 0.6f + r * 2.5f, style.seed + 3, 3);
    float phase = flow * 9.0f + p.y * 1.2f;
    float band = 0.5f + 0.5f * std::sin(phase);
    // A thin ribbon of the third colour riding the folds.
    float ribbon = std::pow(1 - std::fabs(std::sin(phase * 0.5f + 0.9f)), 9.0f);
    Rgb c = mix(style.base, style.second, smoothstep(0.3f, 0.7f, band));
    return mix(c, style.third, ribbon * 0.85f);
}

// Veins: a sine across the stone, bent by turbulence (folded noise).
Rgb marble(V3 p, const ShellStyle& style)
{
    float turbulence = 0, amplitude = 1;
    for (int o = 0; o < 5; ++o) {
        turbulence += amplitude * std::fabs(noise::value3(p * (1.5f * (1 << o)), style.seed + o) * 2 - 1);
        amplitude *= 0.5f;
    }
    float t = p.x * 1.2f + p.y * 0.8f + turbulence * 3.5f;
    float vein = std::pow(1 - std::fabs(std::sin(t * kPi)), 10.0f);
    float fine = std::pow(1 - std::fabs(std::sin((t * 3.1f + turbulence * 2) * kPi)), 24.0f);
    float cloud = noise::fbm3(p * 1.5f, style.seed + 5, 5);
    Rgb c = mix(style.base, style.third, smoothstep(0.35f, 0.8f, cloud) * 0.7f);
    return mix(c, style.second, clamp01(vein + fine * 0.5f));
}

// Pearl: a milky cloud, warped so it drifts, with a sheen of the third colour.
Rgb pearl(V3 p, const ShellStyle& style)
{
    V3 q = noiseVector(p * 0.8f, style.seed, 4);
    float cloud = noise::fbm3(p * 1.2f + q * 2.0f, style.seed, 5);
    float sheen = noise::fbm3(p * 2.5f + q * 3.0f, style.seed + 2, 4);
    Rgb c = mix(style.base, style.second, smoothstep(0.3f, 0.8f, cloud));
    return mix(c, style.third, smoothstep(0.5f, 0.85f, sheen) * 0.55f);
}

// Mica flakes: at most one in each small cell of space, each a soft round glint of its
// own brightness, so they sparkle as points rather than as a grain.
float flakes(V3 d, uint32_t seed)
{
    constexpr float kCell = 0.035f, kFlake = 0.011f;
    V3 g = d * (1 / kCell);
    int cx = static_cast<int>(std::floor(g.x)), cy = static_cast<int>(std::floor(g.y)), cz = static_cast<int>(std::floor(g.z));
    float glint = 0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                auto h = [&](uint32_t salt) {
                    return noise::unit(noise::hash(static_cast<uint32_t>(cx + i), static_cast<uint32_t>(cy + j),
                        static_cast<uint32_t>(cz + k), seed * 16 + salt));
                };
                if (h(0) > 0.55f) continue;
                V3 at{(cx + i + h(1)) * kCell, (cy + j + h(2)) * kCell, (cz + k + h(3)) * kCell};
                V3 off = d - at;
                glint = std::fmax(glint, (0.35f + 0.65f * h(4)) * std::exp(-dot(off, off) / (kFlake * kFlake)));
            }
    return glint;
}

Rgb shell(V3 d, const ShellStyle& style)
{
    V3 p = d * style.scale + V3{11.3f, 4.7f, 8.1f};
    Rgb c = style.base;
    switch (style.kind) {
    case ShellKind::Solid: c = style.base * (0.94f + 0.12f * noise::fbm3(p * 2, style.seed, 3)); break;
    case ShellKind::Swirl: c = swirl(p, style); break;
    case ShellKind::Marble: c = marble(p, style); break;
    case ShellKind::Pearl: c = pearl(p, style); break;
    }
    if (style.sparkle > 0) c = mix(c, c * 1.5f + grey(0.35f), flakes(d, style.seed) * style.sparkle);
    return c;
}

struct Hole {
    V3 centre;
    float radius; // radians on the ball
};

// Thumb below two fingers, spanned for an average hand on a 4-inch ball.
const std::array<Hole, 3> kHoles{{{directionFor(114, 90), 0.13f}, {directionFor(56, 76), 0.11f},
    {directionFor(56, 104), 0.11f}}};
constexpr float kBevel = 0.32f; // the rounded lip's width, in hole radii

// A drilled hole lit from above the ball: the bore's wall shows as a crescent lit on
// its lower side, falling to black at the bottom; the lip is a rounded bevel, bright
// where it turns up to the light, with a thin polished glint, dark where it turns away.
Rgb withHoles(V3 d, Rgb shell)
{
    for (const Hole& h : kHoles) {
        float angle = std::acos(std::fmin(1.0f, dot(d, h.centre)));
        float r = angle / h.radius;
        if (r >= 1 + kBevel) continue;
        V3 up = normalize(V3{0, 1, 0} - h.centre * h.centre.y);
        V3 out = d - h.centre * dot(d, h.centre);
        float side = length(out) > 1e-6f ? dot(normalize(out), up) : 0; // +1 on the rim's upper side
        if (r < 1) {
            float wall = smoothstep(0.35f, 1.0f, r) * (0.55f - 0.45f * side);
            return mix(grey(0.015f), shell * 0.45f + grey(0.04f), clamp01(wall));
        }
        float t = (r - 1) / kBevel;              // 0 at the bore, 1 where the shell is flat
        float tilt = std::sin((1 - t) * kPi / 2); // how far the lip has turned into the hole
        float light = 1 - 0.55f * side * tilt;    // the lower lip faces the lamps
        float glint = std::exp(-std::pow((t - 0.4f) / 0.14f, 2.0f)) * clamp01(0.3f - side) * 0.45f;
        return shell * light + grey(glint);
    }
    return shell;
}

struct Design {
    const char* name; // engraved under the logo
    ShellStyle style;
};

std::vector<Design> designs()
{
    auto style = [](ShellKind kind, uint32_t base, uint32_t second, uint32_t third, float sparkle, float scale,
                     uint32_t seed) {
        ShellStyle s;
        s.kind = kind;
        s.base = hex(base);
        s.second = hex(second);
        s.third = hex(third);
        s.sparkle = sparkle;
        s.scale = scale;
        s.seed = seed;
        return s;
    };
    return {
        {"MIDNIGHT", style(ShellKind::Swirl, 0x101a5c, 0x4b2a9a, 0x8fb0ff, 0.5f, 1.1f, 11)},
        {"CHERRY", style(ShellKind::Solid, 0xb0101a, 0xb0101a, 0xb0101a, 0.0f, 1.0f, 12)},
        {"JADE", style(ShellKind::Marble, 0x0d6b45, 0xe8f5e0, 0x2aa36a, 0.0f, 1.0f, 13)},
        {"SUNBURST", style(ShellKind::Swirl, 0xe25b05, 0xffc21a, 0x7a1a05, 0.3f, 0.9f, 14)},
        {"ONYX", style(ShellKind::Pearl, 0x08080a, 0x2a2a33, 0x9a9aa8, 1.0f, 1.3f, 15)},
        {"LAGOON", style(ShellKind::Swirl, 0x05707a, 0x0a2a8a, 0xf0f6ff, 0.2f, 1.2f, 16)},
        {"ROSE PEARL", style(ShellKind::Pearl, 0xd84f8c, 0xffb3d1, 0xffffff, 0.6f, 1.0f, 17)},
        {"ROYAL", style(ShellKind::Swirl, 0x3a0a6b, 0xd4a017, 0x14041f, 0.4f, 1.0f, 18)},
        {"GRANITE", style(ShellKind::Marble, 0x2c2c30, 0xd8d8d8, 0x59596a, 0.3f, 1.4f, 19)},
        {"COBALT", style(ShellKind::Solid, 0x0c3fb8, 0x0c3fb8, 0x0c3fb8, 0.25f, 1.0f, 20)},
    };
}

// Each texel averages four directions inside it, so the swirls' edges, the flakes and
// the holes' lips come out smooth instead of stepped.
Image paintBall(const Design& design, const Font& font)
{
    Image image(512, 256);
    const float du = 0.5f / image.width, dv = 0.5f / image.height;
    paintEach(image, [&](float u, float v) {
        Rgb sum;
        for (float ou : {-0.5f, 0.5f})
            for (float ov : {-0.5f, 0.5f}) {
                V3 d = directionAt(u + ou * du, v + ov * dv);
                sum = sum + withHoles(d, shell(d, design.style));
            }
        return sum * 0.25f;
    });
    // The maker's mark on the far side from the holes, where the map is least stretched.
    Rgb ink = design.style.kind == ShellKind::Solid || design.style.kind == ShellKind::Pearl
        ? grey(0.92f)
        : hex(0xf2d27a);
    font.drawCentred(image, "KEGRUSH", 0.75f * image.width, 0.5f * image.height + 2, 16, ink, 0.9f);
    font.drawCentred(image, design.name, 0.75f * image.width, 0.5f * image.height + 16, 9, ink, 0.8f);
    return image;
}

void writeBallModel(DataWriter& out)
{
    MeshBuilder mesh;
    Surface s = textured("Ball", "ball0000.bmp", 0.85f, 0.75f, 1.0f, 80);
    mesh.group("Ball", mesh.material(s));
    ballSphere(mesh, kBallRadius, kBallSegments, kBallRings);
    out.model("Ball.ms3d", mesh);
}

// A soft highlight on a patch of a sphere a little larger than the ball, centred
// 65 degrees up from +z: the renderer turns it by (45 - camera pitch) about x.
void writeShine(DataWriter& out)
{
    Image picture(128, 128);
    paintEach(picture, [](float u, float v) {
        float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
        float r = std::sqrt(x * x * 1.4f + y * y);
        float core = std::exp(-r * r / 0.03f);
        float glow = std::exp(-r * r / 0.25f) * 0.35f;
        float fade = 1 - smoothstep(0.75f, 1.0f, std::sqrt(x * x + y * y));
        return grey((core * 0.85f + glow) * fade);
    });
    out.texture("BallShine.bmp", picture);

    MeshBuilder mesh;
    mesh.group("Shine", mesh.material(glowing("Shine", "BallShine.bmp")));
    const float a = radians(65);
    V3 centre{0, std::sin(a), std::cos(a)}, across{1, 0, 0}, up = cross(centre, across);
    const int cells = 6;
    const float spread = std::tan(radians(30));
    auto corner = [&](int i, int j) {
        float x = (2.0f * i / cells - 1), y = (2.0f * j / cells - 1);
        V3 d = normalize(centre + across * (x * spread) + up * (y * spread));
        return Corner{d * (kBallRadius + 0.04f), d, (x + 1) / 2, (1 - y) / 2};
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) mesh.quad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
    out.model("BallShine.ms3d", mesh);
}

Image softDiscMask(int size, float solid, float edge, float darkest)
{
    Image mask(size, size);
    paintEach(mask, [&](float u, float v) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        return grey(mix(darkest, 1.0f, smoothstep(solid, edge, r)));
    });
    return mask;
}

void writeShadows(DataWriter& out)
{
    out.texture("ShadowBlack.bmp", Image(8, 8, grey(0)));
    out.texture("BallShadow_Mask.bmp", softDiscMask(128, 0.25f, 0.95f, 0.3f));
    out.texture("AlphaBallShadow_Mask.bmp", softDiscMask(128, 0.35f, 0.95f, 0.35f));

    {
        // Hard shadow under the ball: a dark disc on the floor.
        MeshBuilder mesh;
        mesh.group("Shadow", mesh.material(shadow("BallShadow", hex(0x140d08))));
        mesh.disc({0, 0, 0}, 3.4f, 20);
        out.model("BallShadow.ms3d", mesh);
    }
    {
        // Soft shadow on the floor through the mask.
        MeshBuilder mesh;
        mesh.group("Shadow", mesh.material(masked("BallShadowAlpha", "ShadowBlack.bmp", "BallShadow_Mask.bmp")));
        mesh.rect({-5, 0, 5}, {10, 0, 0}, {0, 0, -10}, 0, 1, 1, 0);
        out.model("BallShadow_alpha.ms3d", mesh);
    }
    {
        // The ball page's shadow, standing in the picture plane (scaled 2.125 there).
        MeshBuilder mesh;
        mesh.group("Shadow", mesh.material(masked("AlphaBallShadow", "ShadowBlack.bmp", "AlphaBallShadow_Mask.bmp")));
        mesh.rect({-2.4f, -2.4f, 0}, {4.8f, 0, 0}, {0, 4.8f, 0}, 0, 1, 1, 0);
        out.model("AlphaBallShadow.ms3d", mesh);
    }
    {
        // In a gutter: a dark patch following the channel's floor, centred on the
        // channel (the renderer places it at the channel's centre line, 4 below the ball).
        MeshBuilder mesh;
        mesh.group("Shadow", mesh.material(shadow("GutterShadow", hex(0x0b0b0c))));
        const float cy = kGutterCentreY - kLaneDrawDrop, r = kGutterRadius - 0.06f;
        const int steps = 8;
        const float halfLength = 4.5f;
        for (int i = 0; i < steps; ++i) {
            float a0 = radians(-48 + 96.0f * i / steps), a1 = radians(-48 + 96.0f * (i + 1) / steps);
            // Narrower towards the lips, like the ball's shadow in a round channel.
            float l0 = halfLength * std::cos(a0 * 1.2f), l1 = halfLength * std::cos(a1 * 1.2f);
            V3 p0{r * std::sin(a0), cy - r * std::cos(a0), 0}, p1{r * std::sin(a1), cy - r * std::cos(a1), 0};
            V3 n0{-std::sin(a0), std::cos(a0), 0}, n1{-std::sin(a1), std::cos(a1), 0};
            mesh.quad({p0 + V3{0, 0, l0}, n0, 0, 0}, {p1 + V3{0, 0, l1}, n1, 1, 0}, {p1 + V3{0, 0, -l1}, n1, 1, 1},
                {p0 + V3{0, 0, -l0}, n0, 0, 1});
        }
        out.model("GutterShadow.ms3d", mesh);
    }
}

void writeCollisionSpheres(DataWriter& out)
{
    Image grid(64, 64, hex(0x103040));
    for (int i = 0; i < 64; i += 8) {
        fillRect(grid, i, 0, i + 1.5f, 64, hex(0x7fffd4));
        fillRect(grid, 0, i, 64, i + 1.5f, hex(0x7fffd4));
    }
    out.texture("CollisionSphere.bmp", grid);
    for (auto [name, radius] : {std::pair{"CollisionSphere.ms3d", 2.5f}, std::pair{"CollisionSphere_small.ms3d", 1.5f}}) {
        MeshBuilder mesh;
        Surface s = glowing("Sphere", "CollisionSphere.bmp", grey(0.9f));
        mesh.group("Sphere", mesh.material(s));
        mesh.sphere(radius, 16, 8);
        out.model(name, mesh);
    }
}

} // namespace

// MeshBuilder::sphere's layout with two changes for the picture: each triangle at a
// pole takes the middle of its longitudes there (a pole corner at the edge of its
// wedge twists the picture into a pinwheel), and rings close enough that the last
// ones round the pole stay small.
void ballSphere(MeshBuilder& mesh, float radius, int segments, int rings)
{
    auto corner = [&](float j, int i) {
        float lat = kPi * i / rings, lon = 2 * kPi * j / segments;
        V3 n{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
        return Corner{n * radius, n, j / segments, static_cast<float>(i) / rings};
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            Corner lower = corner(j, i + 1), lowerNext = corner(j + 1, i + 1);
            Corner upper = corner(j, i), upperNext = corner(j + 1, i);
            if (i == 0)
                mesh.triangle(lower, lowerNext, corner(j + 0.5f, i));
            else if (i == rings - 1)
                mesh.triangle(corner(j + 0.5f, i + 1), upperNext, upper);
            else
                mesh.quad(lower, lowerNext, upperNext, upper);
        }
}

void writeBalls(DataWriter& out)
{
    writeBallModel(out);
    Font font("DejaVuSans-Bold.ttf");
    std::vector<Design> all = designs();
    for (size_t i = 0; i < all.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ball%04zu.bmp", i);
        out.texture(name, paintBall(all[i], font));
    }
    writeShine(out);
    writeShadows(out);
    writeCollisionSpheres(out);
}

} // namespace world
