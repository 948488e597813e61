#pragma once

struct GameState;
struct Assets;
class Audio;

// The game-flow steps that the tick and the physics step call at fixed points: input
// and game logic, scoreboard and camera, the bowler's reaction,
// the pinsetter and sweep cycle, scoring and the shot record. Until their rules are
// written they keep only the end-of-delivery counter running, so a delivery can be
// played and recorded headless.
void gameLogicTick(GameState& state, Assets& assets, Audio& audio);
void slideScoreboard(GameState& state);
void updateCameraTargets(GameState& state);
void easeCamera(GameState& state);
void triggerReaction(GameState& state, Assets& assets, Audio& audio);
void setterStep(GameState& state, Audio& audio);
// Advances the end-of-delivery counter, records the delivery when it is due, and runs
// the sweeper and pinsetter cycles.
void sweepCycleStep(GameState& state, Assets& assets, Audio& audio);
void recordDelivery(GameState& state, Audio& audio);
void takeShotAtPins(GameState& state);
void takeShotAtThrow(GameState& state);

// Physics steps from the back-wall hit until the delivery is recorded (700 at 4 ms).
int settleStepsUntilRecorded(const GameState& state);
