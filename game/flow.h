#pragma once
#include <cstdint>

#include "audio/playlist.h"

struct GameState;
struct Assets;
class Audio;
class Model;

// The title screen becomes the current screen: main menu sliding in, the ball and
// high-score pages closed, key latches cleared, the cursor back at its start.
void enterTitle(GameState& state);
// Resets the score sheet and every delivery value for a fresh game and places a new
// rack above the deck for the pinsetter to lower. The lane is prepared separately.
void newGame(GameState& state);

// The input and logic pass, first in every tick: the mouse, the title menus or the
// ball return, the running meter, the keys and clicks, a requested replay.
void gameLogicTick(GameState& state, Assets& assets, Audio& audio);

// The left click in a game that is not over: fetch the ball, then stop the meters one
// after the other, the last click committing the throw. Clicks the delivery cycle
// does not take (ball down the lane or rolling in a replay, approach running) are
// dropped.
void deliveryClick(GameState& state, Assets& assets, Audio& audio);

// How a model's textures are freed and loaded again (needs the OpenGL context, so
// the shell supplies it; headless runs pass none).
using ReloadTextures = void (*)(Model& model);

// The main thread's step after every drawn frame, with the state lock held: puts a
// newly chosen ball design (or, at a turn change, the next player's) on the ball
// models and, for a new game, starts the game's music (with
// `tunes` when they were chosen and opened beforehand, see beginGameMusic), and once
// a fade to black is complete performs the screen change it was for (start a game,
// back to the title, quit).
void finishScreenChange(GameState& state, Assets& assets, Audio& audio, ReloadTextures reload = nullptr,
                        GameTunes tunes = {});
