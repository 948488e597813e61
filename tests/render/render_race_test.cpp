// The real renderer on this thread and the real tick on its own, sharing the state
// through the one lock as the game does: deliveries are thrown and rolled while frames
// are copied, drawn and written back. Meant for the ThreadSanitizer build.
#include "audio/audio.h"
#include "game/frame_view.h"
#include "headless/headless_lane.h"
#include "models/gl_canvas.h"
#include "shell/frame_cycle.h"
#include "shell/tick_thread.h"
#include "shell/window.h"

#include "flat_models.h"

#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <mutex>

namespace {
void giveFlatModels(Assets& assets)
{
    makeUpright(assets.pinModel, -2, 0, 2, 15, {1, 1, 1});
    makeFloor(assets.laneModel, -21, -40, 21, 900, {0.6f, 0.4f, 0.2f});
    makeUpright(assets.ballModel, -4, -4, 4, 4, {0.2f, 0.2f, 0.8f});
    makeUpright(assets.playButtonModel, 0, -3.25f, 3.25f, 0, {1, 0, 0});
    makeFloor(assets.powerMeterModel, -1, -1, 1, 0, {1, 0, 0});
    // The bowlers keep the game clock the tick moves on while frames draw them.
    for (Model* bowler : {&assets.bowlerModel, &assets.bowlerWithBallModel, &assets.bowlerGettingBallModel})
        makeUpright(*bowler, -6, 0, 6, 70, {0.8f, 0.1f, 0.1f});
}

TEST(RenderRace, RendererAndTickShareTheStateThroughTheLock)
{
    using namespace std::chrono_literals;
    GlCanvas canvas(640, 480, "render_race_test");
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    initRenderState();
    resizeViewport(640, 480);

    SilentAudio audio;
    HeadlessLane lane(audio);
    ThrowInputs inputs;
    inputs.spin = 30;
    lane.prepare(inputs);
    giveFlatModels(lane.assets());
    lane.throwBall(inputs);

    std::mutex lock;
    TickThread tick;
    tick.start([&] {
        std::lock_guard guard(lock);
        lane.tick();
    });

    RendererState own;
    auto view = std::make_unique<FrameView>();
    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + 4s;
    while (std::chrono::steady_clock::now() < end) {
        drawLockedFrame(lock, lane.state(), lane.assets(), audio, own, *view);
        canvas.swap();
        ++frames;
        if (frames % 60 == 0) {
            std::lock_guard guard(lock);
            GameState& state = lane.state();
            // Now and then the title screen, then a fresh throw.
            if (state.delivery.onTitle == 0 && frames % 240 == 0) {
                state.delivery.onTitle = 1;
            } else if (state.delivery.onTitle == 1 || lane.deliveryRecorded()) {
                lane.prepare(inputs);
                lane.throwBall(inputs);
            }
        }
    }
    tick.stop();
    EXPECT_GT(frames, 10);
}
} // namespace
