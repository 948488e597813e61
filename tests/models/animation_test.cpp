/*
 * Checks matrices, keyframe animation and skinning without drawing anything. Most animation tests
 * go through Animated, which writes a one-joint file in memory, loads it back and puts the model
 * on a clock the test sets by hand, so each pose is read at an exact time. Key times are in
 * seconds, the clock in milliseconds. The skinning test instead loads a stored model and compares
 * it with the same bytes parsed by the file reader.
 */
#include "fixtures.h"

#include "base/binary_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-4f)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << "component " << k;
}

// A model with one root joint and the given keys, on a game-time clock.
struct Animated {
    // The model's timer follows later changes of nowMs, so it refers to this very clock. Declared
    // before the model, the clock is destroyed after it.
    GameClock clock;
    Ms3dModel model;

    Animated(std::vector<ms3d::FileKeyframe> rotation, std::vector<ms3d::FileKeyframe> translation,
             float fps = 30, int32_t frames = 30, ms3d::Vec3 restPosition = {})
    {
        ms3d::FileModel file = oneTriangleFile();
        file.animationFps = fps;
        file.totalFrames = frames;
        ms3d::FileJoint root;
        root.name = "Root";
        root.position = restPosition;
        root.rotationKeys = std::move(rotation);
        root.translationKeys = std::move(translation);
        file.joints = {root};
        // EXPECT, since gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");
        model.setTimer(std::make_unique<GameTimeTimer>(clock));
    }
    Vec3f offsetAt(int64_t ms)
    {
        // The time is set first, since advanceAnimation poses the joints for what the clock shows
        // at the call.
        clock.nowMs = ms;
        model.advanceAnimation();
        return model.joints[0].final.translation();
    }
};

TEST(Matrix, RotationIsZThenYThenXAboutFixedAxes)
{
    Matrix z;
    z.setRotationRadians({0, 0, kPi / 2});
    expectNear(z.rotateVector({1, 0, 0}), {0, 1, 0});
    Matrix xy;
    xy.setRotationRadians({kPi / 2, kPi / 2, 0});
    // x first takes y to z, then y takes z to x.
    expectNear(xy.rotateVector({0, 1, 0}), {1, 0, 0});
    Vec3f d{0.3f, -0.7f, 2};
    expectNear(xy.inverseRotateVector(xy.rotateVector(d)), d);

    Matrix a;
    a.setRotationRadians({0.1f, 0.2f, 0.3f});
    a.setTranslation({1, 2, 3});
    Matrix b;
    b.setRotationRadians({-0.4f, 0.5f, 0});
    b.setTranslation({-1, 0, 4});
    Matrix ab = a;
    // postMultiply puts b on the right: the product applies b first, then a.
    ab.postMultiply(b);
    Vec3f p{0.5f, 0.25f, -2};
    expectNear(ab.transformVector(p), a.transformVector(b.transformVector(p)));
}

TEST(Animation, TranslationKeysInterpolateAndHoldAtTheEnds)
{
    Animated a({}, {{0, {0, 0, 0}}, {1, {10, 0, 0}}});
    expectNear(a.offsetAt(0), {0, 0, 0});
    // 0.25 s is a quarter of the way from x 0 to x 10, hence 2.5.
    expectNear(a.offsetAt(250), {2.5f, 0, 0});
    // A key exactly at t is the upper key of the search.
    expectNear(a.offsetAt(1000), {10, 0, 0});
    expectNear(a.offsetAt(1600), {10, 0, 0});
}

TEST(Animation, AnglesAreInterpolatedNotOrientations)
{
    // Angles 0 and 2 pi are the same orientation, so blending orientations would not turn the
    // joint at all; blending the angles passes through pi at 0.5 s.
    Animated a({{0, {0, 0, 0}}, {1, {0, 0, 2 * kPi}}}, {});
    a.offsetAt(500);
    // Halfway through a full turn about z is a half turn.
    expectNear(a.model.joints[0].final.rotateVector({1, 0, 0}), {-1, 0, 0});
}

TEST(Animation, FirstKeyBeforeItsTimeAndRestartRewinds)
{
    Animated a({}, {{0.5f, {4, 0, 0}}, {1, {8, 0, 0}}});
    expectNear(a.offsetAt(100), {4, 0, 0});
    // Halfway between the keys at 0.5 s and 1 s: 4 + (0.75 - 0.5) / 0.5 * 4 = 6.
    expectNear(a.offsetAt(750), {6, 0, 0});
    a.clock.nowMs = 2000;
    // The restart takes the clock's present time as zero, so nowMs is set before it. The readings
    // at 2000 and 2750 are then 0 and 0.75 s into the animation; without the restart both would
    // hold the last key's 8.
    a.model.restartAnimation();
    expectNear(a.offsetAt(2000), {4, 0, 0});
    expectNear(a.offsetAt(2750), {6, 0, 0});
}

TEST(Animation, JointWithOneKindOfKeysKeepsItsRestValueForTheOther)
{
    // Rotation keys only: the joint stays at its rest position.
    Animated rotating({{0, {0, 0, 0}}, {1, {0, 0, kPi}}}, {}, 30, 30, {5, 6, 7});
    expectNear(rotating.offsetAt(500), {5, 6, 7});
    // Translation keys only: the rest orientation, offset from the rest position.
    Animated moving({}, {{0, {0, 0, 0}}, {1, {2, 0, 0}}}, 30, 30, {5, 6, 7});
    // x is the rest position's 5 plus half of the key's 2.
    expectNear(moving.offsetAt(500), {6, 6, 7});
    expectNear(moving.model.joints[0].final.rotateVector({1, 0, 0}), {1, 0, 0});
}

TEST(Animation, FramesCountOnPastTheEndWhileThePoseHolds)
{
    Animated a({}, {{0, {0, 0, 0}}, {1, {10, 0, 0}}}, 30, 30);
    a.model.animating = true;
    a.clock.nowMs = 500;
    // Read without advanceAnimation: the frame comes from the clock, 0.5 s * 30 = 15. At 1.5 s it
    // is 45, past the file's 30 frames.
    EXPECT_EQ(a.model.currentFrame(), 15);
    expectNear(a.offsetAt(1500), {10, 0, 0});
    EXPECT_EQ(a.model.currentFrame(), 45);
    a.model.animating = false;
    a.model.heldFrame = 7;
    EXPECT_EQ(a.model.currentFrame(), 7);
}

TEST(Animation, ZeroFrameRateHoldsTheFirstPose)
{
    // With a running clock, 600 ms would lie between these keys, at about x 6.9; the expected 3 is
    // the first key's value.
    Animated a({}, {{0.1f, {3, 0, 0}}, {1, {10, 0, 0}}}, 0, 30);
    a.model.animating = true;
    expectNear(a.offsetAt(600), {3, 0, 0});
    EXPECT_EQ(a.model.currentFrame(), 0);
}

TEST(Animation, ChildFollowsItsParent)
{
    ms3d::FileModel file = oneTriangleFile();
    ms3d::FileJoint root;
    root.name = "Root";
    // The root's quarter turn, complete at 1 s, swings the child's offset (2, 0, 0) round to (0,
    // 2, 0).
    root.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 0, kPi / 2}}};
    ms3d::FileJoint child;
    child.name = "Child";
    child.parentName = "Root";
    child.position = {2, 0, 0};
    // A joint without keys stays at its rest pose; one key lets it follow.
    child.rotationKeys = {{0, {0, 0, 0}}};
    file.joints = {root, child};
    GameClock clock;
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");
    model.setTimer(std::make_unique<GameTimeTimer>(clock));
    clock.nowMs = 1000;
    model.advanceAnimation();
    expectNear(model.joints[1].final.translation(), {0, 2, 0});
}

// At the rest pose every corner is drawn where the file puts it.
TEST(Skinning, RestPoseGivesTheFilePositions)
{
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(testdataModel("Model.ms3d"));
    ASSERT_TRUE(bytes);
    ms3d::FileModel file;
    ASSERT_EQ(ms3d::readFile(*bytes, file), ms3d::ReadError::None);
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(*bytes), "");
    // Counts the corners tied to a joint; with none, the comparison would pass without joints
    // taking part.
    int bound = 0;
    for (size_t t = 0; t < model.triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            uint16_t v = file.triangles[t].vertexIndices[k];
            bound += file.vertices[v].boneId >= 0;
            SkinnedCorner corner = model.skinCorner(model.triangles[t], k);
            expectNear(corner.position, file.vertices[v].position, 1e-3f);
            Vec3f n = file.triangles[t].vertexNormals[k];
            float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A zero normal has no direction, and dividing by its length would give NaN.
            if (length > 0) expectNear(corner.normal, {n[0] / length, n[1] / length, n[2] / length}, 1e-3f);
        }
    }
    EXPECT_GT(bound, 0);
}

} // namespace
