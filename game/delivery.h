#pragma once

struct GameState;
struct Assets;
class Audio;

// One unit of simulated time on the lane: the bowler's run-up, then (unless the run-up
// holds it back) the ball and pins, what they did routed to the sounds, the shot
// record and the end-of-delivery counter, and the pinsetter and sweep cycle.
void deliveryStep(GameState& state, Assets& assets, Audio& audio);
// Ball, bowler, camera and the per-delivery flags ready for the next delivery; the
// pins are left as they are.
void prepareDelivery(GameState& state, Assets& assets);
