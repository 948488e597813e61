#pragma once

struct GameState;
struct Assets;
class Audio;

// One unit of simulated time: the bowler's run-up, then (unless the run-up holds it
// back) the ball, the pins and the end-of-delivery cycle.
void physicsStep(GameState& state, Assets& assets, Audio& audio);
// Ball, pins, toppling, spheres, ball against pins, pin pairs, timers.
void simulateBallAndPins(GameState& state, Audio& audio);
