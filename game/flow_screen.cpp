// The screen changes, performed on the main thread between frames once the fade has
// made the screen black, and the bowler animations' stand-in timing.
#include <array>
#include <string>
#include <utility>

#include "game/assets.h"
#include "game/delivery.h"
#include "game/flow.h"
#include "game/flow_music.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/players.h"
#include "game/practice.h"
#include "game/shot_replay.h"
#include "physics/lane.h"

namespace {
// The models that wear the ball's design and the designs found at start-up.
struct BallDesignTargets {
    std::array<Model*, 3> models{};
    const std::string* textureNames = nullptr;
    int16_t designCount = 0;
};

BallDesignTargets ballDesignTargets(Assets& assets)
{
    return {{&assets.ballModel, &assets.bowlerWithBallModel, &assets.bowlerGettingBallModel},
            assets.ballTextureNames.data(),
            assets.ballCount};
}

bool validDesign(const BallDesignTargets& targets, int16_t index)
{
    return targets.textureNames != nullptr && index >= 0 && index < targets.designCount;
}

void putChosenBallDesign(GameState& state, Assets& assets, ReloadTextures reload)
{
    ScreenState& screen = state.screen;
    const int16_t chosen = currentBallDesign(state);
    const BallDesignTargets targets = ballDesignTargets(assets);
    if (validDesign(targets, screen.ballTextureShown) && validDesign(targets, chosen)) {
        for (Model* model : targets.models) {
            if (model == nullptr) continue;
            model->replaceTexture(targets.textureNames[screen.ballTextureShown], targets.textureNames[chosen]);
            if (reload != nullptr) reload(*model);
        }
    }
    screen.ballTextureShown = chosen;
    screen.ballTextureSwapPending = 0;
}

void startGame(GameState& state, Assets& assets)
{
    ScreenState& screen = state.screen;
    screen.ballPageOpen = 0;
    state.delivery.onTitle = 0;
    // The ball page's choice is the first player's ball.
    state.players.players[0].ballChoice = state.options.ballChoice;
    if (screen.practicePicking == 1) beginPractice(state, pickedLeave(state).pins);
    else newGame(state);
    screen.practicePicking = 0;
    prepareDelivery(state, assets);
    keepGameForReplay(state);
    screen.mainMenuSlide = kMainMenuIdle;
    // The next frame dresses the ball, starts the music and the fade from black.
    screen.ballTextureSwapPending = 1;
}

void returnToTitle(GameState& state, Audio& audio)
{
    backToTitleMusic(state, audio);
    endPractice(state);
    state.delivery.onTitle = 1;
    const bool onHighScores = state.screen.highScoresOpen == 1;
    enterTitle(state);
    if (onHighScores) {
        openHighScoresPage(state);
        state.screen.highScoresOpen = 1;
    }
    state.tick.fadingIn = 1;
    state.tick.fadeAlpha = 1;
}
} // namespace

void finishScreenChange(GameState& state, Assets& assets, Audio& audio, ReloadTextures reload, GameTunes tunes)
{
    ScreenState& screen = state.screen;
    if (screen.ballTextureSwapPending) {
        putChosenBallDesign(state, assets, reload);
        beginGameMusic(state, audio, std::move(tunes));
        state.tick.fadingIn = 1;
    }
    // A new player's turn brings their ball.
    if (state.delivery.onTitle == 0 && screen.ballTextureShown != currentBallDesign(state))
        putChosenBallDesign(state, assets, reload);
    if (!state.tick.fadeOutDone) return;
    if (screen.ballPageOpen == 1 && screen.menuChoice == BallPlay) startGame(state, assets);
    else if (state.delivery.onTitle == 0) returnToTitle(state, audio);
    else state.session.quitRequested = 1;
    state.tick.fadeOutDone = 0;
}

