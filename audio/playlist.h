#pragma once
#include "audio/audio.h"

// The music folder and the game's playlist of tunes.
struct MusicState {
    SoundHandle titleMusic = 0;
};

// Scans the "Tunes" folder once at start-up, whether or not sound is on.
void scanMusicFolder(MusicState& music);
