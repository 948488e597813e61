#include "game/flow_music.h"

#include "audio/playlist.h"
#include "game/game_state.h"

void beginGameMusic(GameState& state, Audio& audio)
{
    startGameMusic(state.music, state.random, audio, state.options.musicVolume);
}

void backToTitleMusic(GameState& state, Audio& audio)
{
    returnToTitleMusic(state.music, audio, state.options.musicVolume);
}

void skipToNextTune(GameState& state, Audio& audio) { skipTrack(state.music, audio, state.options.musicVolume); }
