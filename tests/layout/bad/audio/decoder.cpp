#include "audio/decoder.h"
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <SDL_mixer.h>
