#pragma once
#include <array>
#include <cstdint>
#include <string>

struct GameState;
struct Assets;
class Audio;

// The menu cursor, the keyboard's latches and repeat counters, and the display
// toggles the keys switch.
struct ControlState {
    float cursorX = 10; // -13.75..13.25 screen units
    float cursorY = -8; // -9.5..10.25
    // Per virtual-key code: the key was down at the last tick, so it does not act again.
    std::array<uint8_t, 256> keyLatches{};
    int16_t upRepeat = 0; // 0..250 ticks since Up last acted while held
    int16_t downRepeat = 0;
    int16_t shiftHeld = 0;
    int16_t shadowMode = 1; // 0 none, 1 the bowler's projection, 2 and 3 blob styles
    // A key's new setting, shown for a moment: what it was, how long it has left, and
    // the house size last seen, as F1 changes it outside the game logic.
    int16_t toastKind = 0; // a ToastKind
    int16_t toastMsLeft = 0;
    int16_t toastHouseSize = -1; // -1 not yet seen
};

enum ToastKind : int16_t { ToastNone = 0, ToastHouseSize = 1, ToastShadow = 2 };
// About a second of game time.
inline constexpr int16_t kToastMs = 1000;

// The board under x (kLaneBoards, frame_view.h), clamped to the lane's edge boards.
int boardAt(float x);
float boardCentreX(int board);
// The ball waits in the bowler's hand for the click that starts aiming, and the mouse
// slides it across the approach.
bool liningUp(const GameState& state);
// The line the HUD shows for the toast: "NEIGHBOUR LANES 2", "SHADOW BOWLER"; empty
// once its time is up.
std::string toastText(const GameState& state);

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
// The clicks that stop the aim and the power meter; each stop clicks.
void stopAim(GameState& state, Audio& audio);
void stopPower(GameState& state, Audio& audio);
// The click that stops the spin meter: the throw's release (releaseThrowClick), with
// the stop's click when the throw did start.
void stopSpin(GameState& state, Assets& assets, Audio& audio);

// The renderer's aim refresh, once per drawn frame while the power or the spin meter
// runs: the direction from the ball to the aim target, which the throw uses.
void refreshAimAngle(GameState& state);
