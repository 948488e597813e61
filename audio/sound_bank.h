#pragma once
#include <memory>

#include "audio/audio.h"

struct UserOptions;

// Opens the audio device and returns the backend, or a silent one when sound is off.
std::unique_ptr<Audio> startAudio(bool soundEnabled);
// Loads the start-up list: effects, voice lines, the title music and five tunes.
void loadStartupSounds(Audio& audio);
void startTitleMusic(Audio& audio, const UserOptions& options);
