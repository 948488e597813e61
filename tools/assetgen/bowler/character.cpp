#include "tools/assetgen/bowler/character.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/bowler/skeleton.h"
#include "tools/assetgen/bowler/texture.h"
#include "tools/assetgen/common/image.h"
#include "tools/assetgen/world/world_parts.h"

namespace bowler {
namespace {

using Profile = std::vector<std::array<float, 2>>; // (radius, height), bottom to top

// A lit material's share of its picture (see textured).
constexpr float kLitDiffuse = 0.68f, kLitAmbient = 0.4f;

// Every part draws from the one picture. The fixed lights of the game add up to about
// twice the material's colour on a surface facing the camera (the eye light straight
// on, the overhead one glancing, and their ambient), so the materials give back part of
// it, as much as brings his shirt on screen to the colour painted (measured in the
// game's picture of the stance, see docs/art.md).
Surface textured(const std::string& name, float specular = 0.05f, float shininess = 8)
{
    Surface s;
    s.name = name;
    s.texture = kTextureFile;
    s.diffuse = {kLitDiffuse, kLitDiffuse, kLitDiffuse};
    s.ambient = {kLitAmbient, kLitAmbient, kLitAmbient};
    s.specular = {specular, specular, specular};
    s.shininess = shininess;
    return s;
}

// A part turned about a vertical axis through (x, z) and squeezed to an ellipse, its
// tile wrapped once around (the front in the middle) and spread down it from yTop to
// yBottom, so parts that continue one another continue their picture.
struct Turn {
    float x = 0, z = 0, sx = 1, sz = 1;
    int segments = 12;
    Tile tile;
    float yTop = 0, yBottom = 0; // equal: the profile's own ends
};
void turned(MeshBuilder& mesh, int joint, const Profile& profile, const Turn& turn)
{
    mesh.boneForVertices = joint;
    mesh.push(Affine::translation({turn.x, 0, turn.z}) * Affine::scaling({turn.sx, 1, turn.sz}));
    const size_t count = profile.size();
    const float top = turn.yTop != turn.yBottom ? turn.yTop : profile.back()[1];
    const float bottom = turn.yTop != turn.yBottom ? turn.yBottom : profile.front()[1];
    std::vector<std::array<float, 2>> normals(count);
    for (size_t i = 0; i < count; ++i) {
        const auto& a = profile[i > 0 ? i - 1 : i];
        const auto& b = profile[i + 1 < count ? i + 1 : i];
        const float dr = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dr, dy);
        normals[i] = {dy / l, -dr / l};
    }
    auto corner = [&](size_t i, int j) {
        const float u = static_cast<float>(j) / static_cast<float>(turn.segments), a = 2 * kPi * (u - 0.5f);
        const float sx = std::sin(a), cz = std::cos(a), r = profile[i][0], y = profile[i][1];
        const V3 n = normalize(V3{normals[i][0] * sx, normals[i][1], normals[i][0] * cz});
        return Corner{{r * sx, y, r * cz}, n, turn.tile.s(u), turn.tile.t(clamp01((top - y) / (top - bottom)))};
    };
    for (size_t i = 0; i + 1 < count; ++i) {
        for (int j = 0; j < turn.segments; ++j) {
            const Corner a = corner(i, j), b = corner(i, j + 1), c = corner(i + 1, j + 1), d = corner(i + 1, j);
            if (profile[i][0] > 0 && profile[i + 1][0] > 0)
                mesh.quad(a, b, c, d);
            else if (profile[i + 1][0] > 0)
                mesh.triangle(a, c, d);
            else if (profile[i][0] > 0)
                mesh.triangle(a, b, c);
        }
    }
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

// The part of an ellipsoid whose surface directions pass `keep`, its tile wrapped
// around with the front (+z) in the middle and the crown at the top.
template <typename Keep>
void ellipsoid(MeshBuilder& mesh, int joint, V3 centre, V3 radii, int segments, int rings, const Tile& tile, Keep keep)
{
    mesh.boneForVertices = joint;
    const float across = static_cast<float>(segments), down = static_cast<float>(rings);
    auto direction = [&](float j, float i) {
        const float lat = kPi * i / down, lon = 2 * kPi * (j / across - 0.5f);
        return V3{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
    };
    auto corner = [&](int j, int i) {
        const V3 d = direction(static_cast<float>(j), static_cast<float>(i));
        const V3 p = centre + V3{d.x * radii.x, d.y * radii.y, d.z * radii.z};
        const V3 n = normalize(V3{d.x / radii.x, d.y / radii.y, d.z / radii.z});
        return Corner{p, n, tile.s(static_cast<float>(j) / across), tile.t(static_cast<float>(i) / down)};
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            if (!keep(direction(static_cast<float>(j) + 0.5f, static_cast<float>(i) + 0.5f))) continue;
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
void ellipsoid(MeshBuilder& mesh, int joint, V3 centre, V3 radii, int segments, int rings, const Tile& tile)
{
    ellipsoid(mesh, joint, centre, radii, segments, rings, tile, [](V3) { return true; });
}

// A ball over a joint that bends, so the gap opening between the two parts it joins
// shows more of the same cloth or skin instead of the inside of the body.
void jointCap(MeshBuilder& mesh, int joint, V3 centre, float radius, const Tile& tile)
{
    ellipsoid(mesh, joint, centre, {radius, radius, radius}, 6, 4, tile);
}

// An axis-aligned block, every face showing the whole tile.
void block(MeshBuilder& mesh, V3 lo, V3 hi, const Tile& tile)
{
    const V3 d = hi - lo;
    auto face = [&](V3 o, V3 u, V3 v) { mesh.rect(o, u, v, tile.s0, tile.t1, tile.s1, tile.t0); };
    const V3 ux{d.x, 0, 0}, uy{0, d.y, 0}, uz{0, 0, d.z};
    face({lo.x, lo.y, hi.z}, ux, uy);
    face({hi.x, lo.y, lo.z}, -ux, uy);
    face({hi.x, lo.y, hi.z}, -uz, uy);
    face({lo.x, lo.y, lo.z}, uz, uy);
    face({lo.x, hi.y, hi.z}, ux, -uz);
    face({lo.x, lo.y, lo.z}, ux, uz);
}

// One bone of a finger: an ellipsoid lying along the direction `along` (in the y-z plane).
void phalanx(MeshBuilder& mesh, int joint, V3 centre, V3 along, float length, float width, float thickness)
{
    const float tilt = std::atan2(along.z, along.y) * 180 / kPi;
    mesh.push(Affine::translation(centre) * Affine::rotationX(tilt));
    ellipsoid(mesh, joint, {}, {width, length, thickness}, 5, 3, kSkinTile);
    mesh.pop();
}

// A hand closed around a ball of `radius` whose centre is `grip` from the wrist: the
// palm lies against its back, the four fingers curl round it and the thumb lies along
// its top, on the side towards the body. A small ball makes a loosely cupped hand.
void hand(MeshBuilder& mesh, int wrist, float side, V3 grip, float radius)
{
    const V3 w = restPosition(wrist), centre = w + grip;
    const V3 up = normalize(w - centre);         // from the ball's centre to the wrist
    const V3 down = normalize(V3{0, up.z, -up.y}); // round the back of the ball, away from its front
    auto on = [&](float degrees) { return up * std::cos(radians(degrees)) + down * std::sin(radians(degrees)); };
    auto tangent = [&](float degrees) {
        const float a = radians(degrees);
        return down * std::cos(a) - up * std::sin(a);
    };
    const float palmAt = 32, fingersFrom = 58;
    phalanx(mesh, wrist, centre + on(palmAt) * (radius + 0.55f), tangent(palmAt), 2.1f, 1.5f, 0.6f);
    for (int f = 0; f < 4; ++f) {
        const float x = (static_cast<float>(f) - 1.5f) * 0.72f;
        const float reachOut = f == 0 || f == 3 ? 0.8f : 1.0f; // the little and index fingers are shorter
        for (int k = 0; k < 2; ++k) {
            const float a = fingersFrom + (static_cast<float>(k) + 0.5f) * 22 * reachOut;
            phalanx(mesh, wrist, centre + on(a) * (radius + 0.4f) + V3{x, 0, 0}, tangent(a), 1.0f, 0.36f, 0.34f);
        }
    }
    // The thumb along the top of the ball, towards the front.
    const V3 thumbSide{-side * 1.35f, 0, 0};
    phalanx(mesh, wrist, centre + on(0) * (radius + 0.45f) + thumbSide, tangent(0), 1.4f, 0.42f, 0.4f);
}

void arm(MeshBuilder& mesh, float side, int shirt, int skin, bool gripsBall)
{
    // side +1 left, -1 right; the joints follow in shoulder, elbow, wrist order.
    const int shoulder = side > 0 ? ShoulderL : ShoulderR;
    const V3 s = restPosition(shoulder), e = restPosition(shoulder + 1);
    const float x = s.x;
    mesh.group(side > 0 ? "SleeveL" : "SleeveR", shirt);
    turned(mesh, shoulder, capsule(48.5f, 55.2f, 2.45f, 2.75f), {x, 0, 1, 1, 8, kSleeveTile});
    // The shoulder's roundness stays with the chest when the arm swings.
    jointCap(mesh, Chest, s + V3{0, -0.9f, 0}, 2.5f, kSleeveTile);
    mesh.group(side > 0 ? "ArmL" : "ArmR", skin);
    turned(mesh, shoulder, {{1.75f, 43.8f}, {1.95f, 47}, {2.05f, 49.5f}, {0, 50.5f}}, {x, 0, 1, 0.95f, 8, kSkinTile});
    jointCap(mesh, shoulder + 1, e, 1.82f, kSkinTile);
    turned(mesh, shoulder + 1, capsule(34.6f, 44.2f, 1.35f, 1.8f), {x, 0, 1, 0.95f, 8, kSkinTile});
    if (gripsBall)
        hand(mesh, shoulder + 2, side, kBallInHand, 4);
    else
        hand(mesh, shoulder + 2, side, {0, -2.4f, 1.7f}, 1.6f);
}

void leg(MeshBuilder& mesh, float side, int trousers, int shoe)
{
    const int hip = side > 0 ? HipL : HipR;
    const V3 h = restPosition(hip), k = restPosition(hip + 1);
    const float x = h.x;
    mesh.group(side > 0 ? "LegL" : "LegR", trousers);
    turned(mesh, hip, capsule(17.2f, 32.0f, 2.6f, 3.7f, 2), {x, 0.2f, 1, 1, 10, kTrousersTile, 34, 3});
    jointCap(mesh, hip + 1, k, 2.65f, kTrousersTile);
    turned(mesh, hip + 1, {{2.3f, 3.3f}, {2.1f, 9}, {2.55f, 14}, {2.7f, 17.2f}, {1.8f, 19.2f}, {0, 19.8f}},
        {x, 0, 1, 1, 8, kTrousersTile, 34, 3});
    mesh.group(side > 0 ? "ShoeL" : "ShoeR", shoe);
    mesh.boneForVertices = hip + 2;
    // The ankle joint is 3 above the floor; the heel 2.6 behind it, the toe 7.6 ahead.
    block(mesh, {x - 1.85f, 0.6f, -2.6f}, {x + 1.85f, 4.2f, 3.0f}, kShoeTile);
    block(mesh, {x - 1.8f, 0.6f, 3.0f}, {x + 1.8f, 2.9f, 7.5f}, kShoeTile); // toe box
    block(mesh, {x - 1.95f, 0, -2.7f}, {x + 1.95f, 0.6f, 7.7f}, kSoleTile);
}

} // namespace

void buildCharacter(MeshBuilder& mesh, bool withBall)
{
    const int shirt = mesh.material(textured("Shirt", 0.08f, 12));
    const int trousers = mesh.material(textured("Trousers"));
    const int skin = mesh.material(textured("Skin", 0.06f, 10));
    const int hair = mesh.material(textured("Hair", 0.1f, 20));
    const int leather = mesh.material(textured("Shoes", 0.2f, 30));

    // The torso: hips, belt, waist and chest, one picture from the collar to the seat.
    constexpr float kTorsoDepth = 0.6f, kTorsoZ = -0.3f;
    mesh.group("Hips", trousers);
    turned(mesh, Pelvis, {{0, 27.6f}, {4.2f, 28.0f}, {6.2f, 30}, {6.6f, 33}, {6.4f, 37}, {6.1f, 40.3f}, {0, 40.6f}},
        {0, -0.3f, 1, 0.68f, 12, kTrousersTile, 42, 3});
    mesh.group("Belt", trousers);
    turned(mesh, Pelvis, {{6.25f, 39.2f}, {6.25f, 40.6f}}, {0, -0.3f, 1, 0.68f, 12, kBeltTile});
    mesh.group("Waist", shirt);
    turned(mesh, Spine, {{0, 38.6f}, {6.0f, 39.0f}, {6.1f, 43}, {6.5f, 47}, {6.6f, 49.2f}, {0, 49.6f}},
        {0, kTorsoZ, 1, kTorsoDepth, 12, kShirtTile, 58, 38.6f});
    // Where the chest turns on the waist.
    ellipsoid(mesh, Spine, {0, 48.2f, kTorsoZ}, {6.55f, 2.4f, 6.55f * kTorsoDepth}, 12, 4, kShirtTile);
    mesh.group("Chest", shirt);
    turned(mesh, Chest, {{0, 47.0f}, {6.6f, 47.4f}, {7.3f, 51}, {7.6f, 54}, {6.6f, 56.4f}, {3.6f, 57.6f}, {0, 58.0f}},
        {0, kTorsoZ, 1, kTorsoDepth, 12, kShirtTile, 58, 38.6f});
    // The collar, standing round the neck.
    turned(mesh, Chest, {{2.9f, 56.6f}, {2.75f, 58.4f}, {2.3f, 58.6f}}, {0, 0.1f, 1, 1, 8, kSleeveTile});
    arm(mesh, 1, shirt, skin, false);
    arm(mesh, -1, shirt, skin, withBall);
    mesh.group("Neck", skin);
    turned(mesh, Neck, {{2.2f, 55.5f}, {2.1f, 59}, {1.9f, 61.5f}}, {0, 0.1f, 1, 1, 8, kSkinTile});
    mesh.group("Head", skin);
    const V3 headCentre{0, 64.3f, 0.4f}, headRadii{3.5f, 4.5f, 4.1f};
    ellipsoid(mesh, Head, headCentre, headRadii, 12, 10, kHeadTile);
    ellipsoid(mesh, Head, {0, 63.55f, 4.35f}, {0.55f, 0.95f, 0.62f}, 5, 4, kSkinTile); // nose
    for (float side : {-1.0f, 1.0f}) ellipsoid(mesh, Head, {side * 3.35f, 64.0f, 0.1f}, {0.45f, 1.15f, 0.75f}, 4, 3, kSkinTile);
    mesh.group("Hair", hair);
    ellipsoid(mesh, Head, headCentre + V3{0, 0.35f, -0.25f}, headRadii + V3{0.28f, 0.25f, 0.3f}, 12, 10, kHairTile,
        [](V3 d) { return d.y > 0.42f || (d.z < 0.1f && d.y > -0.35f) || (d.z < -0.5f && d.y > -0.6f); });
    leg(mesh, 1, trousers, leather);
    leg(mesh, -1, trousers, leather);

    if (withBall) {
        // The very ball on the return: its mesh and its material, so the chosen design
        // looks the same in the hand as on the rack.
        mesh.group("Ball", mesh.material(world::textured("Ball", "ball0000.bmp", 0.85f, 0.75f, 1.0f, 80)));
        mesh.boneForVertices = WristR;
        mesh.push(Affine::translation(restPosition(WristR) + kBallInHand));
        world::ballSphere(mesh, world::kBallRadius, world::kBallSegments, world::kBallRings);
        mesh.pop();
    }
    mesh.boneForVertices = -1;
}

} // namespace bowler
