// The bowler holds together in every animation: loaded from the generated files with
// the game's loader, posed by its animation code four times a frame, the held ball
// clears his legs, his elbows stay out of his body, his arms out of his head and his
// hands out of each other. The body's shapes below are the character's own sizes,
// measured in each joint's rest frame, so they move exactly as the skin does.
#include "tests/assetgen/played_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>
#include <array>

namespace fs = std::filesystem;

namespace {

// The skeleton's joints, in the files' order.
enum {
    Pelvis, Spine, Chest, Neck, Head,
    ShoulderL, ElbowL, WristL,
    ShoulderR, ElbowR, WristR,
    HipL, KneeL, AnkleL,
    HipR, KneeR, AnkleR,
};

struct P {
    double x = 0, y = 0, z = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P operator*(P a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(P a) { return std::sqrt(dot(a, a)); }
P of(const Vec3f& v) { return {v[0], v[1], v[2]}; }

// The nearest point of segment ab to p, as the fraction along it.
double along(P p, P a, P b)
{
    const P ab = b - a;
    const double l2 = dot(ab, ab);
    return l2 == 0 ? 0 : std::clamp(dot(p - a, ab) / l2, 0.0, 1.0);
}

// The closest pair of points of segments ab and cd, as fractions along each, found by
// alternating nearest points (the segments here are never parallel for long).
double segmentGap(P a, P b, P c, P d, double& s, double& t)
{
    s = 0.5, t = 0.5;
    for (int i = 0; i < 30; ++i) {
        t = along(a + (b - a) * s, c, d);
        s = along(c + (d - c) * t, a, b);
    }
    return length((a + (b - a) * s) - (c + (d - c) * t));
}

// A point given in the rest model frame, carried by one joint.
P carried(const Model& m, int joint, P rest)
{
    const Joint& j = m.joints[static_cast<size_t>(joint)];
    const P local = rest - of(j.absolute.translation());
    return of(j.final.transformVector({static_cast<float>(local.x), static_cast<float>(local.y), static_cast<float>(local.z)}));
}
// A posed point seen in the rest model frame of a joint.
P inRest(const Model& m, int joint, P posed)
{
    const Joint& j = m.joints[static_cast<size_t>(joint)];
    const P d = posed - of(j.final.translation());
    return of(j.final.inverseRotateVector({static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)})) +
           of(j.absolute.translation());
}
P joint(const Model& m, int j) { return of(m.joints[static_cast<size_t>(j)].final.translation()); }

// The held ball's centre: the middle of the skinned bounds of the mesh that carries
// the ball's picture.
bool heldBall(const Model& model, P& centre)
{
    P low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    bool found = false;
    for (const Mesh& mesh : model.meshes) {
        if (mesh.materialIndex < 0 || model.materials[static_cast<size_t>(mesh.materialIndex)].textureFilename != "ball0000.bmp")
            continue;
        for (int32_t t : mesh.triangleIndices) {
            for (int k = 0; k < 3; ++k) {
                const P p = of(model.skinCorner(model.triangles[static_cast<size_t>(t)], k).position);
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
                found = true;
            }
        }
    }
    centre = (low + high) * 0.5;
    return found;
}

// ---- The body's shapes ----

constexpr double kBallClearance = 4.5; // from the ball's centre to the trousers

// How far the ball's centre is from a leg's surface: thigh and shin as tapered
// capsules between the joints.
double legGap(const Model& m, int hip, P ball)
{
    struct Bone {
        int from, to;
        double rFrom, rTo;
    };
    double gap = 1e9;
    for (Bone b : {Bone{hip, hip + 1, 3.7, 2.7}, Bone{hip + 1, hip + 2, 2.7, 2.3}}) {
        const P a = joint(m, b.from), c = joint(m, b.to);
        const double t = along(ball, a, c);
        gap = std::min(gap, length(ball - (a + (c - a) * t)) - (b.rFrom + (b.rTo - b.rFrom) * t));
    }
    return gap;
}

// The torso as the character turns it: half widths by rest height, squeezed front to
// back about z0 by `depth`.
struct Turned {
    std::vector<std::array<double, 2>> widths; // (half width, height), bottom to top
    double depth, z0;
};
const Turned kWaist{{{6.0, 39.0}, {6.1, 43.0}, {6.5, 47.0}, {6.6, 49.2}}, 0.6, -0.3};
const Turned kChest{{{6.6, 47.4}, {7.3, 51.0}, {7.6, 54.0}, {6.6, 56.4}}, 0.6, -0.3};

// How far outside a turned part a point (in its rest frame) is along the ray from the
// axis: below 0 inside; far above its ends counts as outside.
double outside(const Turned& part, P p)
{
    const auto& w = part.widths;
    if (p.y < w.front()[1] || p.y > w.back()[1]) return 1e9;
    size_t i = 0;
    while (w[i + 1][1] < p.y) ++i;
    const double t = (p.y - w[i][1]) / (w[i + 1][1] - w[i][1]);
    const double r = w[i][0] + (w[i + 1][0] - w[i][0]) * t;
    const double x = p.x, z = p.z - part.z0;
    const double rho = std::hypot(x / r, z / (r * part.depth));
    return std::hypot(x, z) * (1 - 1 / rho);
}

// The elbow's surface against the waist (carried by the spine) and the chest.
double elbowGap(const Model& m, int elbow)
{
    constexpr double kElbowRadius = 1.8;
    const P e = joint(m, elbow);
    return std::min(outside(kWaist, inRest(m, Spine, e)), outside(kChest, inRest(m, Chest, e))) - kElbowRadius;
}

// The arm's surface (upper arm, forearm, hand) against the head with its hair, an
// ellipsoid carried by the head: below 0 where they pass through each other.
double armHeadGap(const Model& m, int shoulder)
{
    const P centre{0, 64.4, 0.3};
    const P radii{3.8, 4.8, 4.4};
    struct Bone {
        P a, b;
        double r;
    };
    const P wrist = joint(m, shoulder + 2);
    const P handEnd = carried(m, shoulder + 2, of(m.joints[static_cast<size_t>(shoulder + 2)].absolute.translation()) + P{0, -4.6, 0});
    const Bone bones[] = {{joint(m, shoulder), joint(m, shoulder + 1), 2.0}, {joint(m, shoulder + 1), wrist, 1.8}, {wrist, handEnd, 1.5}};
    double gap = 1e9;
    for (const Bone& b : bones) {
        for (int i = 0; i <= 16; ++i) {
            const P q = inRest(m, Head, b.a + (b.b - b.a) * (i / 16.0)) - centre;
            const double rho = length({q.x / (radii.x + b.r), q.y / (radii.y + b.r), q.z / (radii.z + b.r)});
            gap = std::min(gap, (rho - 1) * (radii.x + b.r));
        }
    }
    return gap;
}

// The hands as capsules from the wrist down the palm: the gap between their surfaces.
double handsGap(const Model& m)
{
    constexpr double kHandRadius = 1.5;
    auto palmEnd = [&](int wrist) {
        return carried(m, wrist, of(m.joints[static_cast<size_t>(wrist)].absolute.translation()) + P{0, -4.6, 0});
    };
    double s = 0, t = 0;
    return segmentGap(joint(m, WristL), palmEnd(WristL), joint(m, WristR), palmEnd(WristR), s, t) - 2 * kHandRadius;
}

struct Worst {
    double gap = 1e9;
    double time = 0;
    void take(double g, double t)
    {
        if (g < gap) gap = g, time = t;
    }
};
std::string at(const Worst& w, double fps)
{
    std::ostringstream s;
    s << w.gap << " in at frame " << w.time * fps;
    return s.str();
}

TEST(BowlerPoses, HoldTogetherInEveryAnimation)
{
    struct Case {
        const char* file;
        int ballFrom, ballTo; // frames the game shows the ball in this model's hand; -1 none
    };
    const Case cases[] = {
        {"Bowler_with_ball.ms3d", 0, 44},           // the stance and the run-up, until the release
        {"Bowler.ms3d", -1, -1},                     // the same run-up without the ball
        {"Bowler_gettingball.ms3d", 10, 30},         // shown once the ball is taken off the return
        {"Bowler_gettingball_NoBall.ms3d", -1, -1},
        {"Bowler_Excitement.ms3d", -1, -1},
        {"Bowler_Letdown.ms3d", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto p = loadPlayed(c.file);
        Model& m = p->model;
        ASSERT_EQ(m.joints.size(), 17u);
        const double fps = m.animationFps;
        Worst ball, elbowL, elbowR, armL, armR, hands;
        for (int sample = 0; sample <= 4 * m.totalFrames; ++sample) {
            const double frame = sample / 4.0, seconds = frame / fps;
            poseAtMs(*p, static_cast<int64_t>(std::llround(seconds * 1000)));
            if (frame >= c.ballFrom && frame <= c.ballTo) {
                P centre;
                ASSERT_TRUE(heldBall(m, centre));
                ball.take(std::min(legGap(m, HipL, centre), legGap(m, HipR, centre)), seconds);
            }
            elbowL.take(elbowGap(m, ElbowL), seconds);
            elbowR.take(elbowGap(m, ElbowR), seconds);
            armL.take(armHeadGap(m, ShoulderL), seconds);
            armR.take(armHeadGap(m, ShoulderR), seconds);
            hands.take(handsGap(m), seconds);
        }
        if (c.ballFrom >= 0) {
            EXPECT_GE(ball.gap, kBallClearance) << "ball to legs " << at(ball, fps);
        }
        EXPECT_GE(elbowL.gap, 0) << "left elbow in the body " << at(elbowL, fps);
        EXPECT_GE(elbowR.gap, 0) << "right elbow in the body " << at(elbowR, fps);
        EXPECT_GE(armL.gap, 0) << "left arm in the head " << at(armL, fps);
        EXPECT_GE(armR.gap, 0) << "right arm in the head " << at(armR, fps);
        EXPECT_GE(hands.gap, 0) << "hands through each other " << at(hands, fps);
    }
}

// The ball in the hand is the ball on the return: as many triangles, the same picture
// (the one the game swaps for the chosen design) and the same finish.
TEST(BowlerPoses, TheHeldBallIsTheBallOfTheReturn)
{
    Ms3dModel rack;
    ASSERT_TRUE(rack.load((kGeneratedData / "Ball.ms3d").string(), reportToStandardError));
    ASSERT_EQ(rack.meshes.size(), 1u);
    const Material& rackFinish = rack.materials[static_cast<size_t>(rack.meshes[0].materialIndex)];
    for (const char* file : {"Bowler_with_ball.ms3d", "Bowler_gettingball.ms3d"}) {
        SCOPED_TRACE(file);
        auto p = loadPlayed(file);
        size_t ballTriangles = 0;
        for (const Mesh& mesh : p->model.meshes) {
            const Material& m = p->model.materials[static_cast<size_t>(mesh.materialIndex)];
            if (m.textureFilename != rackFinish.textureFilename) continue;
            ballTriangles += mesh.triangleIndices.size();
            EXPECT_EQ(m.diffuse, rackFinish.diffuse);
            EXPECT_EQ(m.specular, rackFinish.specular);
            EXPECT_EQ(m.shininess, rackFinish.shininess);
        }
        EXPECT_EQ(ballTriangles, rack.meshes[0].triangleIndices.size());
    }
}

} // namespace
