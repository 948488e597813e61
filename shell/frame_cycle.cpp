#include "shell/frame_cycle.h"

#include "game/flow.h"
#include "game/flow_music.h"
#include "game/frame_view.h"
#include "game/game_state.h"
#include "models/model.h"
#include "render/render.h"

#include <utility>

namespace {
// The ball's new design is uploaded on this thread, which owns the context.
void reloadTextures(Model& model)
{
    model.freeTextures();
    model.loadTextures();
}
} // namespace

void drawLockedFrame(std::mutex& lock, GameState& state, Assets& assets, Audio& audio, RendererState& own,
                     FrameView& view)
{
    {
        std::lock_guard guard(lock);
        prepareFrame(state, audio);
        view = takeFrameView(state);
    }
    FrameResults results;
    renderFrame(view, assets, own, results);
    float fadeAlpha = 0;
    {
        std::unique_lock guard(lock);
        applyFrameResults(state, assets, audio, results);
        GameTunes tunes = chooseTunesIfAGameBegins(state, audio);
        if (tunes.chosen) {
            // A new game's tune files open without the lock: a slow one must not stop the tick.
            guard.unlock();
            openGameTunes(tunes, audio);
            guard.lock();
        }
        finishScreenChange(state, assets, audio, reloadTextures, std::move(tunes));
        fadeAlpha = state.tick.fadeAlpha;
    }
    if (fadeAlpha != 0) drawFade(fadeAlpha);
}
