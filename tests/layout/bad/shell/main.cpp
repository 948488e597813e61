#include "render/render.h"
#include "audio/mixer_audio.h"
#include "game/game_state.h"
#include <thread>
#include <SDL.h>
#include "headless/headless_game.h"
