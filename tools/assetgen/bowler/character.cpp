#include "tools/assetgen/bowler/character.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/bowler/skeleton.h"
#include "tools/assetgen/common/image.h"

namespace bowler {
namespace {

using Profile = std::vector<std::array<float, 2>>; // (radius, height), bottom to top

Surface colour(const std::string& name, Rgb c, float specular = 0.05f, float shininess = 8)
{
    Surface s;
    s.name = name;
    s.diffuse = {c.r, c.g, c.b};
    s.ambient = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f};
    s.specular = {specular, specular, specular};
    s.shininess = shininess;
    return s;
}

// A body part turned about a vertical axis through (x, z), squeezed to an ellipse.
void part(MeshBuilder& mesh, int joint, float x, float z, float sx, float sz, const Profile& profile, int segments)
{
    mesh.boneForVertices = joint;
    mesh.push(Affine::translation({x, 0, z}) * Affine::scaling({sx, 1, sz}));
    mesh.lathe(profile, segments);
    mesh.pop();
}

// A rounded end: radius r at height y tapering to a point over `cap` (bottom) or up.
Profile capsule(float bottom, float top, float rBottom, float rTop, int rings = 1)
{
    Profile p;
    p.push_back({0, bottom - rBottom * 0.85f});
    p.push_back({rBottom * 0.75f, bottom - rBottom * 0.55f});
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({mix(rBottom, rTop, t), mix(bottom, top, t)});
    }
    p.push_back({rTop * 0.75f, top + rTop * 0.55f});
    p.push_back({0, top + rTop * 0.85f});
    return p;
}

// The part of an ellipsoid whose surface directions pass `keep`.
template <typename Keep>
void ellipsoid(MeshBuilder& mesh, int joint, V3 centre, V3 radii, int segments, int rings, Keep keep)
{
    mesh.boneForVertices = joint;
    const float across = static_cast<float>(segments), down = static_cast<float>(rings);
    auto corner = [&](int j, int i) {
        float lat = kPi * static_cast<float>(i) / down, lon = 2 * kPi * static_cast<float>(j) / across;
        V3 d{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
        V3 p = centre + V3{d.x * radii.x, d.y * radii.y, d.z * radii.z};
        V3 n = normalize(V3{d.x / radii.x, d.y / radii.y, d.z / radii.z});
        return Corner{p, n, static_cast<float>(j) / across, static_cast<float>(i) / down};
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            float lat = kPi * (static_cast<float>(i) + 0.5f) / down, lon = 2 * kPi * (static_cast<float>(j) + 0.5f) / across;
            V3 mid{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
            if (!keep(mid)) continue;
            Corner a = corner(j, i), b = corner(j + 1, i), c = corner(j + 1, i + 1), d = corner(j, i + 1);
            if (i == 0)
                mesh.triangle(d, c, a);
            else if (i == rings - 1)
                mesh.triangle(d, b, a);
            else
                mesh.quad(d, c, b, a);
        }
    }
}

void arm(MeshBuilder& mesh, float side, int shirt, int skin)
{
    // side +1 left, -1 right; the joints follow in shoulder, elbow, wrist order.
    const int shoulder = side > 0 ? ShoulderL : ShoulderR;
    const float x = restPosition(shoulder).x;
    mesh.group(side > 0 ? "SleeveL" : "SleeveR", shirt);
    part(mesh, shoulder, x, 0, 1, 1, capsule(48.5f, 55.2f, 2.45f, 2.75f), 8);
    mesh.group(side > 0 ? "ArmL" : "ArmR", skin);
    part(mesh, shoulder, x, 0, 1, 0.95f, {{1.75f, 43.8f}, {1.95f, 47}, {2.05f, 49.5f}, {0, 50.5f}}, 8);
    part(mesh, shoulder + 1, x, 0, 1, 0.95f, capsule(34.6f, 44.2f, 1.35f, 1.8f), 8);
    // Hand: a flat paddle, palm forward, with a thumb on the inner side.
    part(mesh, shoulder + 2, x, 0.1f, 1, 0.55f, capsule(29.0f, 33.6f, 1.25f, 1.45f), 6);
    part(mesh, shoulder + 2, x - side * 1.2f, 0.6f, 0.55f, 0.55f, capsule(31.0f, 33.0f, 0.9f, 1.0f), 5);
}

void leg(MeshBuilder& mesh, float side, int trousers, int shoe, int sole)
{
    const int hip = side > 0 ? HipL : HipR;
    const float x = restPosition(hip).x;
    mesh.group(side > 0 ? "LegL" : "LegR", trousers);
    part(mesh, hip, x, 0.2f, 1, 1, capsule(17.2f, 32.0f, 2.6f, 3.7f, 2), 10);
    part(mesh, hip + 1, x, 0, 1, 1, {{2.3f, 3.3f}, {2.3f, 4.4f}, {2.1f, 9}, {2.55f, 14}, {2.7f, 17.2f}, {1.8f, 19.2f}, {0, 19.8f}}, 8);
    mesh.group(side > 0 ? "ShoeL" : "ShoeR", shoe);
    mesh.boneForVertices = hip + 2;
    // The ankle joint is 3 above the floor; the heel 2.6 behind it, the toe 7.6 ahead.
    mesh.box({x - 1.85f, 0.6f, -2.6f}, {x + 1.85f, 4.2f, 3.0f});
    mesh.box({x - 1.8f, 0.6f, 3.0f}, {x + 1.8f, 2.9f, 7.5f}); // toe box
    mesh.group(side > 0 ? "SoleL" : "SoleR", sole);
    mesh.box({x - 1.95f, 0, -2.7f}, {x + 1.95f, 0.6f, 7.7f});
}

} // namespace

void buildCharacter(MeshBuilder& mesh, bool withBall)
{
    const int shirt = mesh.material(colour("Shirt", hex(0x2f6fa8), 0.15f, 12));
    const int shirtPanel = mesh.material(colour("ShirtPanel", hex(0xe8e2d0), 0.1f, 12));
    const int trousers = mesh.material(colour("Trousers", hex(0x33363d)));
    const int belt = mesh.material(colour("Belt", hex(0x1d1510), 0.3f, 30));
    const int skin = mesh.material(colour("Skin", hex(0xd8a27c), 0.1f, 10));
    const int hair = mesh.material(colour("Hair", hex(0x3d2818), 0.15f, 20));
    const int shoe = mesh.material(colour("Shoe", hex(0x9a2222), 0.3f, 30));
    const int sole = mesh.material(colour("Sole", hex(0xefeae0)));
    const int dark = mesh.material(colour("Eyes", hex(0x1a1a1a)));

    mesh.group("Hips", trousers);
    part(mesh, Pelvis, 0, -0.3f, 1, 0.68f, {{0, 27.6f}, {4.2f, 28.0f}, {6.2f, 30}, {6.6f, 33}, {6.4f, 37}, {6.1f, 40.3f}, {0, 40.6f}}, 12);
    mesh.group("Belt", belt);
    part(mesh, Pelvis, 0, -0.3f, 1, 0.68f, {{6.25f, 39.2f}, {6.25f, 40.6f}}, 12);
    mesh.group("Waist", shirt);
    part(mesh, Spine, 0, -0.2f, 1, 0.66f, {{0, 38.6f}, {6.0f, 39.0f}, {6.1f, 43}, {6.5f, 47}, {6.6f, 49.2f}, {0, 49.6f}}, 12);
    mesh.group("Chest", shirt);
    part(mesh, Chest, 0, -0.3f, 1, 0.6f, {{0, 47.0f}, {6.6f, 47.4f}, {7.3f, 51}, {7.6f, 54}, {6.6f, 56.4f}, {3.6f, 57.6f}, {0, 58.0f}}, 12);
    // A light panel down each side of the front of the shirt: a bowling shirt.
    mesh.group("ShirtPanel", shirtPanel);
    mesh.boneForVertices = Chest;
    // On the chest's surface: the chest is a 12-sided turn of this profile, squeezed to 0.6 deep.
    auto chestRadius = [](float y) { return y < 51 ? mix(6.6f, 7.3f, (y - 47.4f) / 3.6f) : mix(7.3f, 7.6f, (y - 51) / 3); };
    auto onChest = [&](float x, float y) {
        float r = chestRadius(y);
        return V3{x, y, 0.6f * std::sqrt(r * r - x * x) - 0.3f + 0.12f};
    };
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side * 1.2f, x1 = side * 3.4f;
        V3 a = onChest(x0, 47.8f), b = onChest(x1, 47.8f), c = onChest(x1, 53.6f), d = onChest(x0, 53.6f);
        V3 n{0, 0, 1};
        if (side > 0)
            mesh.quad({a, n}, {b, n}, {c, n}, {d, n});
        else
            mesh.quad({b, n}, {a, n}, {d, n}, {c, n});
    }
    arm(mesh, 1, shirt, skin);
    arm(mesh, -1, shirt, skin);
    mesh.group("Neck", skin);
    part(mesh, Neck, 0, 0.1f, 1, 1, {{2.2f, 55.5f}, {2.1f, 59}, {1.9f, 61.5f}}, 8);
    mesh.group("Head", skin);
    const V3 headCentre{0, 64.3f, 0.4f}, headRadii{3.5f, 4.5f, 4.1f};
    ellipsoid(mesh, Head, headCentre, headRadii, 12, 9, [](V3) { return true; });
    mesh.boneForVertices = Head;
    mesh.push(Affine::translation({0, 63.4f, 4.2f}) * Affine::rotationX(-18));
    mesh.box({-0.45f, -0.4f, -0.3f}, {0.45f, 1.3f, 0.75f}); // nose
    mesh.pop();
    for (float side : {-1.0f, 1.0f}) mesh.box({side * 3.3f - 0.3f, 63, -0.6f}, {side * 3.3f + 0.3f, 65.2f, 0.9f}); // ears
    mesh.group("Eyes", dark);
    mesh.boneForVertices = Head;
    for (float side : {-1.0f, 1.0f}) mesh.box({side * 1.4f - 0.45f, 65.0f, 3.75f}, {side * 1.4f + 0.45f, 65.6f, 4.05f});
    mesh.group("Hair", hair);
    ellipsoid(mesh, Head, headCentre + V3{0, 0.35f, -0.25f}, headRadii + V3{0.28f, 0.25f, 0.3f}, 12, 9,
        [](V3 d) { return d.y > 0.42f || (d.z < 0.1f && d.y > -0.35f) || (d.z < -0.5f && d.y > -0.6f); });
    leg(mesh, 1, trousers, shoe, sole);
    leg(mesh, -1, trousers, shoe, sole);

    if (withBall) {
        Surface ball;
        ball.name = "Ball";
        ball.texture = "ball0000.bmp";
        ball.diffuse = {1, 1, 1};
        ball.ambient = {0.8f, 0.8f, 0.8f};
        ball.specular = {0.6f, 0.6f, 0.6f};
        ball.shininess = 60;
        mesh.group("Ball", mesh.material(ball));
        mesh.boneForVertices = WristR;
        mesh.push(Affine::translation(restPosition(WristR) + kBallInHand));
        mesh.sphere(4, 16, 10);
        mesh.pop();
    }
    mesh.boneForVertices = -1;
}

} // namespace bowler
