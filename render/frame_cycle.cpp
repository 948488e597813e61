/*
 * Splits a frame into two short locked sections, with view and results carrying data across the
 * unlocked drawing between them.
 */
#include "render/frame_cycle.h"

#include "game/game_state.h"
#include "render/frame_view.h"
#include "render/render.h"
#include "render/screen_change.h"

void drawLockedFrame(std::mutex& lock, GameState& state, Assets& assets, Audio& audio, RendererState& own,
                     FrameView& view)
{
    {
        std::lock_guard guard(lock);
        view = takeFrameView(state, own);
    }
    FrameResults results;
    renderFrame(view, assets, own, results);
    float fadeAlpha = 0;
    {
        std::lock_guard guard(lock);
        applyFrameResults(state, own, results, audio);
        finishScreenChange(state, assets, own);
        // Read again after the screen change, since the view's copy dates from before the drawing.
        fadeAlpha = state.tick.fadeAlpha;
    }
    if (fadeAlpha != 0) drawFade(fadeAlpha);
}
