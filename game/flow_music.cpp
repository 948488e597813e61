#include "game/flow_music.h"

#include "game/flow_steps.h"
#include "game/game_state.h"

// Until the playlist lands these do nothing; each becomes one call:
//   beginGameMusic    -> startGameMusic(state.music, state.random, audio, state.options.musicVolume)
//   backToTitleMusic  -> returnToTitleMusic(state.music, audio, state.options.musicVolume)
//   skipToNextTune    -> skipTrack(state.music, audio, state.options.musicVolume)
//   continueMusic     -> continueMusic(state.music, audio, state.options.musicVolume,
//                                      state.tick.fadeAlpha, state.delivery.onTitle != 0)
void beginGameMusic(GameState&, Audio&) {}
void backToTitleMusic(GameState&, Audio&) {}
void skipToNextTune(GameState&, Audio&) {}
void continueMusic(GameState&, Audio&) {}
