// The six bowler models the build generated, played with the game's own animation
// code: their lengths hold the frames the game times its events by, and the held ball
// is where the game shows it at the pick-up and takes it over at the release.
#include "tests/assetgen/played_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct Point {
    double x = 0, y = 0, z = 0;
};
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Poses the model at the start of `frame` the way a running animation is drawn.
void poseAt(PlayedModel& p, int frame)
{
    poseAtMs(p, static_cast<int64_t>(std::ceil(frame * 1000.0 / p.model.animationFps)));
}

// Where the game draws a model point: turned 180° about y at (bowlerX, 0, bowlerZ).
Point inWorld(const Vec3f& p, double bowlerX, double bowlerZ) { return {bowlerX - p[0], p[1], bowlerZ - p[2]}; }

// The ball's mesh is the one whose material names the ball's picture; its centre is
// the middle of its skinned corners' bounds.
Point heldBall(const Model& model, double bowlerX, double bowlerZ)
{
    Point low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    int corners = 0;
    for (const Mesh& mesh : model.meshes) {
        if (mesh.materialIndex < 0 || model.materials[static_cast<size_t>(mesh.materialIndex)].textureFilename != "ball0000.bmp")
            continue;
        for (int32_t t : mesh.triangleIndices) {
            for (int k = 0; k < 3; ++k) {
                Point p = inWorld(model.skinCorner(model.triangles[static_cast<size_t>(t)], k).position, bowlerX, bowlerZ);
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
                ++corners;
            }
        }
    }
    EXPECT_GT(corners, 0) << "no mesh textured ball0000.bmp";
    return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
}

TEST(Bowler, AnimationsHoldTheFramesTheGameTimesItsEventsBy)
{
    struct Case {
        const char* file;
        int lastEventFrame; // release, end of the fetch, cheer's peak, slump's low point
    };
    for (const Case& c : {Case{"Bowler.ms3d", 44}, Case{"Bowler_with_ball.ms3d", 44}, Case{"Bowler_gettingball.ms3d", 30},
             Case{"Bowler_gettingball_NoBall.ms3d", 30}, Case{"Bowler_Excitement.ms3d", 20},
             Case{"Bowler_Letdown.ms3d", 10}}) {
        SCOPED_TRACE(c.file);
        auto p = loadPlayed(c.file);
        ASSERT_GT(p->model.totalTime, 0);
        EXPECT_GE(p->model.totalFrames, c.lastEventFrame);
        // The frame the game polls reaches the event while the animation still plays.
        poseAt(*p, c.lastEventFrame);
        EXPECT_EQ(p->model.currentFrame(), c.lastEventFrame);
        EXPECT_LE(p->clock.nowMs, p->model.totalTime + 1);
        // He is skinned every frame on the CPU: 2300 of his own, and the return's ball
        // (1224) when he holds it.
        EXPECT_LT(p->model.triangles.size(), 3600u);
        // Every joint moves by keys of both kinds, never one kind only.
        ASSERT_FALSE(p->model.joints.empty());
        for (const Joint& j : p->model.joints) {
            EXPECT_FALSE(j.rotationKeyframes.empty());
            EXPECT_FALSE(j.translationKeyframes.empty());
        }
    }
}

TEST(Bowler, TheFetchEndsWhereItHoldsTheBallFromTheReturnAndEndsInTheStance)
{
    auto fetch = loadPlayed("Bowler_gettingball.ms3d");
    // The fetch ends exactly on its last frame: a slow sample past 30 still shows the stance.
    EXPECT_EQ(fetch->model.totalFrames, 30);
    // The ball waits at the end of the rack: 8 above the return wheel's axis
    // (34.6, 10.75, 866.5) and 68 along the rack; the bowler stands at (18, 0, 929).
    poseAt(*fetch, 10);
    EXPECT_LT(distance(heldBall(fetch->model, 18, 929), {34.6, 18.75, 934.5}), 1.0);

    auto stance = loadPlayed("Bowler_with_ball.ms3d");
    poseAt(*fetch, 30);
    poseAt(*stance, 0);
    ASSERT_EQ(fetch->model.vertices.size(), stance->model.vertices.size());
    double worst = 0;
    for (size_t t = 0; t < fetch->model.triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            Point a = inWorld(fetch->model.skinCorner(fetch->model.triangles[t], k).position, 0, 0);
            Point b = inWorld(stance->model.skinCorner(stance->model.triangles[t], k).position, 0, 0);
            worst = std::max(worst, distance(a, b));
        }
    }
    EXPECT_LT(worst, 0.01);
}

TEST(Bowler, TheHandLetsGoOfTheBallWhereTheGameTakesItOver)
{
    // At the release the game's ball is 10 to the bowler's right, at his z, held 17.75
    // above its rolling height of 4; wherever he stands.
    for (auto [x, z] : {std::pair{0.0, 929.0}, std::pair{-11.0, 804.0}}) {
        auto p = loadPlayed("Bowler_with_ball.ms3d");
        poseAt(*p, 44);
        EXPECT_LT(distance(heldBall(p->model, x, z), {x + 10, 21.75, z}), 1.0);
    }
    // Before that the ball stays in the hand: never further from the wrist than its
    // radius and the palm.
    auto p = loadPlayed("Bowler_with_ball.ms3d");
    for (int frame = 0; frame <= 44; frame += 4) {
        poseAt(*p, frame);
        const Vec3f wrist = p->model.joints[10].final.translation();
        Point ball = heldBall(p->model, 0, 0);
        EXPECT_LT(distance(ball, inWorld(wrist, 0, 0)), 5.5) << "frame " << frame;
    }
}

} // namespace
