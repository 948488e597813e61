#include "audio/playlist.h"

void scanMusicFolder(MusicState&) {}
