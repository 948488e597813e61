#include "audio/sound_bank.h"

std::unique_ptr<Audio> startAudio(bool) { return std::make_unique<SilentAudio>(); }
void loadStartupSounds(Audio&) {}
void startTitleMusic(Audio&, const UserOptions&) {}
