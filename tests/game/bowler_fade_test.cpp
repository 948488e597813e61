// The bowler fades while the camera passes within reach of him: the box his models
// keep to, and the fade along a delivery's camera path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/frame_view.h"
#include "game/pinsetter.h"
#include "headless/headless_game.h"
#include "models/ms3d_model.h"
#include "models/timer.h"
#include "support/recording_audio.h"

namespace fs = std::filesystem;

namespace {
const fs::path kData = fs::path(KEGRUSH_GAME_DIR) / "data";

const char* const kBowlerFiles[] = {"Bowler.ms3d", "Bowler_with_ball.ms3d", "Bowler_gettingball.ms3d",
                                    "Bowler_gettingball_NoBall.ms3d", "Bowler_Excitement.ms3d", "Bowler_Letdown.ms3d"};

// Poses every bowler model at every frame of its animation, drawn at his spot.
struct Extent {
    float low[3] = {1e9f, 1e9f, 1e9f};
    float high[3] = {-1e9f, -1e9f, -1e9f};
};

void addModel(Extent& extent, Ms3dModel& model, GameClock& clock)
{
    for (int frame = 0; frame <= model.totalFrames; ++frame) {
        clock.nowMs = 0;
        model.restartAnimation();
        model.animating = true;
        clock.nowMs = static_cast<int64_t>(std::ceil(frame * 1000.0 / model.animationFps));
        model.advanceAnimation();
        for (const Triangle& t : model.triangles) {
            for (int k = 0; k < 3; ++k) {
                const Vec3f p = model.skinCorner(t, k).position;
                const float world[3] = {-p[0], p[1], -p[2]}; // turned 180 degrees about y
                for (int a = 0; a < 3; ++a) {
                    extent.low[a] = std::min(extent.low[a], world[a]);
                    extent.high[a] = std::max(extent.high[a], world[a]);
                }
            }
        }
    }
}

// The box holds all of him, and not much more: a box left behind by new art would
// fade him too early or let the camera into his arm.
TEST(BowlerBody, HoldsEveryModelInEveryFrameAndLittleMore)
{
    Extent extent;
    for (const char* file : kBowlerFiles) {
        if (!fs::exists(kData / file)) GTEST_SKIP() << "no generated bowler in " << kData;
        Ms3dModel model;
        GameClock clock;
        ASSERT_TRUE(model.load((kData / file).string(), reportToStandardError)) << file;
        model.setTimer(std::make_unique<GameTimeTimer>(clock));
        addModel(extent, model, clock);
    }
    const BowlerBody& b = kBowlerBody;
    const float low[3] = {b.minX, b.minY, b.minZ}, high[3] = {b.maxX, b.maxY, b.maxZ};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE("axis " + std::to_string(a));
        EXPECT_LE(low[a], extent.low[a]);
        EXPECT_GE(high[a], extent.high[a]);
        EXPECT_LT(extent.low[a] - low[a], 2.0f);
        EXPECT_LT(high[a] - extent.high[a], 2.0f);
    }
}

// The eye the renderer sets up: the scene's turn and offset bring it back to the
// look-at eye, in both of the scene's placements.
TEST(SceneEye, IsTheLookAtEyeInTheLanesFrame)
{
    const struct {
        float cameraX, cameraY, cameraZ, pitch;
        int16_t phase;
    } cases[] = {{10, -15, -929, 15, ThrowPositioning}, {-4, 0, -300, 15, ThrowPositioning}, {3, -15, -944, 15, ThrowAiming},
                 {0, -7, -20, 30, ThrowPositioning}};
    for (const auto& c : cases) {
        const ScenePoint eye = sceneEye(c.cameraX, c.cameraY, c.cameraZ, c.pitch, c.phase);
        const SceneOffset offset = sceneOffset(c.cameraY, c.cameraZ, c.phase);
        const float a = c.pitch * 0.017453292f;
        const float y = eye.y + offset.y, z = eye.z + offset.z;
        EXPECT_FLOAT_EQ(eye.x, c.cameraX);
        EXPECT_NEAR(y * std::cos(a) - z * std::sin(a), kEyeHeight, 1e-3);
        EXPECT_NEAR(y * std::sin(a) + z * std::cos(a), kEyeDistance, 1e-3);
    }
}

struct Sample {
    bool shown = false;
    float distance = 0;
    float alpha = 1;
};

Sample sampleOf(const GameState& s)
{
    const FrameView v = takeFrameView(s);
    const ScenePoint eye = sceneEye(v.cameraX, v.cameraY, v.cameraZ, v.cameraPitch, v.throwPhase);
    return {bowlerModelShown(bowlerSceneOf(v)) != BowlerShown::None, distanceToBowler(eye, v.bowlerX, v.bowlerZ),
            v.bowlerAlpha};
}

// One delivery from the fetch to the next ready lane, sampled every tick: the camera
// passes through his reach on the way out with the ball and on the glide back.
TEST(BowlerFade, AlongADeliverysCameraPath)
{
    RecordingAudio audio;
    HeadlessGame game(audio, 5);
    ASSERT_TRUE(game.startGame());
    EXPECT_EQ(sampleOf(game.state()).alpha, 1) << "behind him at rest";
    ASSERT_TRUE(game.throwBall({10, 0, 1, 0}));
    std::vector<Sample> path;
    bool recorded = false;
    ASSERT_TRUE(game.runUntil(
        [&](const GameState& s) {
            path.push_back(sampleOf(s));
            recorded = recorded || s.delivery.settleCounter >= kKeepStandingCycle;
            return recorded && game.readyForDelivery();
        },
        40000));
    int fadedOut = 0;
    constexpr size_t kTicksPerFrame = 4; // a 60 Hz frame is 4.2 ticks
    for (size_t i = 0; i < path.size(); ++i) {
        const Sample& s = path[i];
        if (s.shown && s.distance == 0) {
            EXPECT_EQ(s.alpha, 0) << "tick " << i << ": the eye inside him";
        }
        if (i >= kTicksPerFrame) {
            EXPECT_LT(std::fabs(s.alpha - path[i - kTicksPerFrame].alpha), 0.34f) << "tick " << i << ": a jump";
        }
        if (i > 0 && s.alpha == 0 && path[i - 1].alpha > 0) ++fadedOut;
    }
    EXPECT_EQ(fadedOut, 2) << "out with the ball and back behind him";
    EXPECT_EQ(path.back().alpha, 1) << "the camera at rest behind him again";
}

TEST(BowlerFade, FullFarAwayAndGoneAtTheNearPlane)
{
    EXPECT_EQ(bowlerAlphaAt(0), 0);
    EXPECT_EQ(bowlerAlphaAt(kBowlerFadeNear), 0);
    EXPECT_EQ(bowlerAlphaAt(kBowlerFadeFar), 1);
    EXPECT_EQ(bowlerAlphaAt(500), 1);
    EXPECT_GT(bowlerAlphaAt(0.5f * (kBowlerFadeNear + kBowlerFadeFar)), 0.4f);
    EXPECT_LT(bowlerAlphaAt(0.5f * (kBowlerFadeNear + kBowlerFadeFar)), 0.6f);
}
} // namespace
