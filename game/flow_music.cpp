/*
 * Passes the game state's playlist, random source and music volume on to the playlist functions,
 * so the callers hand over only the state and the audio.
 */
#include "game/flow_music.h"

#include "audio/playlist.h"
#include "game/game_state.h"

void beginGameMusic(GameState& state, Audio& audio, GameTunes tunes)
{
    if (!tunes.chosen) {
        tunes = chooseGameTunes(state.music, state.random, audio);
        openGameTunes(tunes, audio);
    }
    startGameTunes(state.music, tunes, audio, state.options.musicVolume);
}

GameTunes chooseTunesIfAGameBegins(GameState& state, Audio& audio)
{
    // finishScreenChange clears this flag before it starts the music, so the tunes have to be
    // chosen ahead of that call.
    if (!state.screen.ballTextureSwapPending) return {};
    return chooseGameTunes(state.music, state.random, audio);
}

void backToTitleMusic(GameState& state, Audio& audio)
{
    returnToTitleMusic(state.music, audio, state.options.musicVolume);
}

void skipToNextTune(GameState& state, Audio& audio) { skipTrack(state.music, audio, state.options.musicVolume); }
