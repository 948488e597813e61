#pragma once

struct GameState;

// Puts ball, bowler and camera at the start of the next delivery.
void prepareLane(GameState& state);
