/*
 * Changes the ball's picture on the three models that show it, comparing the player's choice with
 * own.ballTextureShown so that a frame without a change costs one test.
 */
#include "render/screen_change.h"

#include "game/game_state.h"
#include "render/frame_view.h"
#include "shell/assets.h"

void swapBallTexture(Assets& assets, int16_t shown, int16_t choice)
{
    // Both indices must lie in 0 to ballCount - 1; otherwise the models are left untouched.
    if (shown < 0 || shown >= assets.ballCount || choice < 0 || choice >= assets.ballCount) return;
    const std::string& oldName = assets.ballTextureNames[shown];
    const std::string& newName = assets.ballTextureNames[choice];
    for (Model* model : {static_cast<Model*>(&assets.ballModel), static_cast<Model*>(&assets.bowlerWithBallModel),
                         static_cast<Model*>(&assets.bowlerGettingBallModel)}) {
        model->replaceTexture(oldName, newName);
        model->freeTextures();
        model->loadTextures();
    }
}

void finishScreenChange(GameState& state, Assets& assets, RendererState& own)
{
    // A choice made while the title shows waits here until onTitle is 0.
    if (state.delivery.onTitle != 0 || state.options.ballChoice == own.ballTextureShown) return;
    swapBallTexture(assets, own.ballTextureShown, state.options.ballChoice);
    own.ballTextureShown = state.options.ballChoice;
}
