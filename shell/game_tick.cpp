/*
 * Runs one tick of the game and tells the tick thread how soon the next is wanted.
 */
#include "shell/game_tick.h"

#include "game/game_state.h"
#include "game/skip.h"
#include "game/tick.h"

TickPace runGameTick(GameState& state, Assets& assets, Audio& audio, Audio& skipAudio)
{
    const bool skipping = skipRunning(state);
    Audio& through = skipping ? skipAudio : audio;
    simulationTick(state, assets, through);
    if (skipping) voiceReactionAsIfDrawn(state, assets, through);
    // Asked again: the tick may have changed it.
    return skipRunning(state) ? TickPace::AtOnce : TickPace::OnSchedule;
}
