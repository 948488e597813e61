#pragma once
#include "headless/headless_lane.h"
#include "game/game_state.h"
#include "render/render.h"
#include <condition_variable>
