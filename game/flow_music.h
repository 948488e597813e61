#pragma once

struct GameState;
class Audio;

// The game flow's calls into the music playlist, one function each, so the flow
// reads the same whatever the playlist does underneath.
//
// A game begins (main thread, the frame after the screen change): new playlist,
// title music stopped, the first tune started.
void beginGameMusic(GameState& state, Audio& audio);
// Leaving a game for the title screen: the tune stops, the title music loops.
void backToTitleMusic(GameState& state, Audio& audio);
// The Space key: on to the next tune.
void skipToNextTune(GameState& state, Audio& audio);
