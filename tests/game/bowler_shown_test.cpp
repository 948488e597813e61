// The one rule for which bowler model a frame shows: the renderer draws it, and the
// reaction's voice line waits for the cheer or the letdown to be drawn.
#include <gtest/gtest.h>

#include <memory>

#include "game/assets.h"
#include "game/frame_view.h"
#include "game/game_state.h"

namespace {
// One row of the table that two tests share: the text printed on failure, the scene and the model
// expected for it. The scene is filled by position, so its six values must stay in the order
// listed above the table.
struct Case {
    const char* what;
    BowlerScene scene;
    BowlerShown shown;
};

// cameraZ, fetchingBall, ballReturnStage, ballInHand, reactionState, ballCleared
const Case kCases[] = {
    {"standing behind the line", {-929, 0, 0, 0, 0, 0}, BowlerShown::Bowler},
    {"fetching, the ball still on the return", {-929, 1, 3, 0, 0, 0}, BowlerShown::FetchingNoBall},
    {"fetching, the ball picked up", {-929, 1, 0, 0, 0, 0}, BowlerShown::Fetching},
    {"the fetch wins over a ball in hand", {-929, 1, 0, 1, 1, 1}, BowlerShown::Fetching},
    {"holding the ball", {-929, 0, 0, 1, 0, 0}, BowlerShown::WithBall},
    {"the ball in hand wins over a reaction", {-929, 0, 0, 1, 1, 1}, BowlerShown::WithBall},
    {"the cheer after a cleared deck", {-929, 0, 0, 0, 1, 1}, BowlerShown::Cheer},
    {"the cheer once its line has played", {-929, 0, 0, 0, 2, 1}, BowlerShown::Cheer},
    {"the letdown", {-929, 0, 0, 0, 1, 0}, BowlerShown::Letdown},
    {"just inside the bowler's end", {-641.01f, 0, 0, 0, 1, 0}, BowlerShown::Letdown},
    {"at the edge the bowler is out of view", {-641, 0, 0, 0, 1, 0}, BowlerShown::None},
    {"down the lane with the ball", {-200, 0, 0, 1, 0, 0}, BowlerShown::None},
};

// The rows where several conditions hold at once fix the precedence: fetching beats a ball in
// hand, which beats a reaction. Two more fix the cut-off: cameraZ -641.01 still shows him, while
// exactly -641 shows none.
TEST(BowlerShown, EachSceneShowsOneModel)
{
    for (const Case& c : kCases) EXPECT_EQ(bowlerModelShown(c.scene), c.shown) << c.what;
}

// Goes through the same rows, but takes the expected answer from the model that bowlerModelFor
// picks, so isReaction and the model choice cannot drift apart. Only addresses inside assets are
// compared, so no model file is loaded.
TEST(BowlerShown, ReactionsAreTheCheerAndTheLetdown)
{
    Assets assets;
    for (const Case& c : kCases) {
        Ms3dModel* model = bowlerModelFor(c.shown, assets);
        const bool reaction = model == &assets.bowlerExcitementModel || model == &assets.bowlerLetdownModel;
        EXPECT_EQ(isReaction(c.shown), reaction) << c.what;
        // A null model must mean None and nothing else: a shown bowler without a model fails here,
        // and so does a model returned for None.
        EXPECT_EQ(model == nullptr, c.shown == BowlerShown::None) << c.what;
    }
}

// The game state and its frame view give the rule the same values.
TEST(BowlerShown, StateAndItsViewAgree)
{
    auto state = std::make_unique<GameState>();
    state->camera.cameraZ = -900;
    state->delivery.fetchingBall = 1;
    state->delivery.ballReturnStage = 2;
    state->throwing.ballInHand = 1;
    state->delivery.reactionState = 1;
    state->score.ballCleared = 1;
    const BowlerScene fromState = bowlerSceneOf(*state);
    // This scene takes the longer way, through the frame view, so a value that takeFrameView fails
    // to carry over shows up as a mismatch below.
    const BowlerScene fromView = bowlerSceneOf(takeFrameView(*state));
    // Both scenes are held against the values set above rather than against each other, so an
    // error common to both paths still fails.
    for (const BowlerScene& scene : {fromState, fromView}) {
        EXPECT_EQ(scene.cameraZ, -900);
        EXPECT_EQ(scene.fetchingBall, 1);
        EXPECT_EQ(scene.ballReturnStage, 2);
        EXPECT_EQ(scene.ballInHand, 1);
        EXPECT_EQ(scene.reactionState, 1);
        EXPECT_EQ(scene.ballCleared, 1);
    }
}
} // namespace
