#include "audio/playlist.h"
#include "base/paths.h"
#include <libavformat/avformat.h>
#include "game/game_state.h"
