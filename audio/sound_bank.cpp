/*
 * Loads the start-up table into the bank and keeps the music handles, which startTitleMusic needs
 * before it can play.
 */
#include "audio/sound_bank.h"

#include "audio/playlist.h"

void loadStartupSounds(Audio& audio, MusicState& music)
{
    // Skipping or reordering an entry would shift the bank index of later sounds.
    for (size_t index = 0; index < kStartupSounds.size(); ++index) {
        const StartupSound& sound = kStartupSounds[index];
        const SoundHandle handle = audio.loadSound(sound.path, sound.kind, sound.maxPlaybacks, sound.flags);
        if (index == SoundTitleMusic) music.titleMusic = handle;
        // Entries 6..10 fill slots 0..4.
        if (index >= SoundFirstTune && index < SoundFirstTune + kPlaylistSlots) {
            music.musicStreams[index - SoundFirstTune] = handle;
        }
    }
}

void startTitleMusic(Audio& audio, const MusicState& music, int16_t musicVolume)
{
    // Set before playing, so no sound starts at an old volume; setting 3 gives 60.
    audio.setStreamVolume(music.titleMusic, musicLevel(musicVolume));
    audio.playStream(music.titleMusic, true);
}
