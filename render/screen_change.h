#pragma once
#include <cstdint>

struct Assets;
struct GameState;
struct RendererState;

// Puts ball design `choice` on the three models that show the player's ball in place
// of design `shown`, and reloads their pictures (needs the OpenGL context).
void swapBallTexture(Assets& assets, int16_t shown, int16_t choice);

// The end-of-frame step, under the state lock on the main thread. Until the game flow
// owns the screen change, it puts the chosen design on the ball once a game is shown.
void finishScreenChange(GameState& state, Assets& assets, RendererState& own);
