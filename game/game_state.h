#pragma once
#include "audio/playlist.h"
#include "base/random.h"
#include "game/camera.h"
#include "game/celebration.h"
#include "game/controls.h"
#include "game/delivery.h"
#include "game/game_statistics.h"
#include "game/input.h"
#include "game/leave.h"
#include "game/menus.h"
#include "game/pinsetter.h"
#include "game/players.h"
#include "game/practice.h"
#include "game/scoring.h"
#include "game/session.h"
#include "game/shot_replay.h"
#include "game/skip.h"
#include "game/throw.h"
#include "game/tick.h"
#include "game/user_files.h"
#include "physics/lane.h"

// All game state in one plain aggregate, one record per subsystem, so the renderer
// can copy what it draws under the state lock and tests can build any situation.
struct GameState {
    SessionState session;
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
    ScreenState screen;
    ShotState shots;
    ControlState controls;
    ScoreSheet score; // the sheet of the player bowling
    PlayersState players;
    PracticeState practice;
    LeaveState leave; // the last recorded delivery's, for the HUD
    CameraMotion cameraMotion;
    PinsetterState pinsetter;
    TitleState title;
    ShotReplayState replay;
    SkipState skip;
    StatisticsState statistics;
    CelebrationState celebration;
};
