#pragma once
#include "audio/playlist.h"
#include "game/camera_state.h"
#include "game/delivery_state.h"
#include "game/throw_state.h"
#include "game/tick_state.h"
#include "physics/lane_state.h"
#include "shell/input_state.h"
#include "shell/random.h"
#include "shell/shell_state.h"
#include "shell/user_files.h"

// All game state in one plain aggregate, one record per subsystem, so the renderer
// can copy what it draws under the state lock and tests can build any situation.
struct GameState {
    ShellState shell;
    RandomGenerator random;
    InputState input;
    UserOptions options;
    HighScoreTable highScores;
    TickState tick;
    MusicState music;
    DeliveryState delivery;
    ThrowState throwing;
    CameraState camera;
    LaneState lane;
};
