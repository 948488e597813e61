#pragma once
#include "audio/playlist.h"

struct GameState;
class Audio;

// The game flow's calls into the music playlist, one function each, so the flow
// reads the same whatever the playlist does underneath.
//
// A game begins (main thread, the frame after the screen change): new playlist,
// title music stopped, the first tune started. Tunes chosen and opened beforehand
// (chooseTunesIfAGameBegins, then openGameTunes without the state lock) are used;
// otherwise they are chosen and opened here.
void beginGameMusic(GameState& state, Audio& audio, GameTunes tunes = {});
// Chooses the new game's tunes when a game begins with this frame's screen change
// (nothing chosen otherwise), so that the caller can open them without the lock.
GameTunes chooseTunesIfAGameBegins(GameState& state, Audio& audio);
// Leaving a game for the title screen: the tune stops, the title music loops.
void backToTitleMusic(GameState& state, Audio& audio);
// The Space key: on to the next tune.
void skipToNextTune(GameState& state, Audio& audio);
