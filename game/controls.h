#pragma once

struct GameState;
struct Assets;
class Audio;

// Steps 1, 3 and 4 of the game logic: the mouse, the running meter, the keys.
//
// The mouse arrives as relative motion; dx and dy below are the pixels moved since
// the last tick, positive to the left and upwards, as the game's rules count them.
void readMouse(GameState& state);
// The meter of the current throw phase; not slowed by slow motion.
void advanceMeter(GameState& state);
void handleKeys(GameState& state, Assets& assets, Audio& audio);

// The click that leaves positioning: the aim target starts sweeping from the left.
void beginAiming(GameState& state);
// The clicks that stop the aim and the power meter.
void stopAim(GameState& state);
void stopPower(GameState& state);

// The renderer's aim refresh, once per drawn frame while the power or the spin meter
// runs: the direction from the ball to the aim target, which the throw uses.
void refreshAimAngle(GameState& state);
