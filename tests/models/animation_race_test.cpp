#include "fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The tick restarts and polls an animation while the main thread advances it for
// drawing, as the bowler models are used in play.
TEST(AnimationRace, RestartAdvanceAndPollFromTwoThreads)
{
    ms3d::FileModel file = oneTriangleFile();
    ms3d::FileJoint root;
    root.name = "Root";
    root.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 0, 1}}};
    root.translationKeys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
    file.joints = {root};
    file.vertices[0].boneId = 0;
    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");

    std::atomic<bool> done = false;
    std::thread drawing([&] {
        while (!done) {
            model.advanceAnimation();
        }
    });
    int frames = 0;
    for (int i = 0; i < 20000; ++i) {
        model.heldFrame = 0;
        model.restartAnimation();
        model.advanceAnimation();
        model.animating = (i % 2) == 0;
        frames += model.currentFrame();
    }
    done = true;
    drawing.join();
    EXPECT_GE(frames, 0);
}

} // namespace
