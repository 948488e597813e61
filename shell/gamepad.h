#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "game/input.h"

struct _SDL_GameController;
union SDL_Event;

// A gamepad plays the game the way the mouse and the keys do: it writes the same
// InputState fields, so the game never knows a pad was there. The left stick and the
// d-pad move like the mouse, A is the left button, B is Escape and the right shoulder
// is Space (the next tune, and the skip where Space skips).

// What one of the pad's buttons stands for. The button is SDL's
// SDL_GameControllerButton; `virtualKey` 0 means the mouse button `mouse`.
struct PadButtonRole {
    int button;
    uint8_t virtualKey;
    MouseButton mouse = MouseButton::Left;
};
extern const std::array<PadButtonRole, 4> kPadButtonRoles;

// Stick values (SDL's -32768..32767) within this of the centre are a stick at rest:
// a worn stick never quite comes back to 0.
inline constexpr int kStickDeadZone = 8000;
// Mouse pixels per tick with the stick pushed all the way (or the d-pad held): the
// cursor crosses the screen in about a second, the ball the lane in half of one.
inline constexpr float kPadPixelsPerTick = 2.0f;
// A longer gap between two event pumps (a stalled frame) counts as this many ticks,
// as the tick thread catches up at most that many: the cursor never leaps.
inline constexpr double kPadLongestGapTicks = 25.0;

// One pad as the window follows it.
struct Gamepad {
    int32_t instance = -1; // SDL's joystick instance id
    _SDL_GameController* controller = nullptr;
    int16_t stickX = 0;
    int16_t stickY = 0;
    uint32_t heldButtons = 0; // bit n for SDL button n
};

struct Gamepads {
    std::vector<Gamepad> pads;
    // Motion below a whole pixel, kept for the next pump so slow pushes still move.
    float carryX = 0;
    float carryY = 0;
    std::chrono::steady_clock::time_point lastPump{};
    bool pumped = false;
};

// -1..1 for a stick value: 0 within the dead zone, growing from 0 past its edge.
float stickDeflection(int16_t value);
// The pointer's push, -1..1 on each axis, of every open pad's stick and d-pad together;
// y grows downwards, as the mouse's does.
std::array<float, 2> padPointer(const Gamepads& gamepads);
// The pointer's motion over `ticks` ticks, added to the input as mouse motion.
void addPadMotion(Gamepads& gamepads, InputState& input, double ticks);

// Gamepads are optional: without SDL's controller support there are none and nothing
// else changes.
void openGamepadSupport();
void closeGamepads(Gamepads& gamepads);
// A pad plugged in, pulled out, a button or the left stick; other events are left alone.
// A pad pulled out lets go of whatever it held.
void handleGamepadEvent(Gamepads& gamepads, const SDL_Event& event, InputState& input);
// Once per event pump, after the events: the motion for the time since the last pump.
void addPadMotionSince(Gamepads& gamepads, InputState& input, std::chrono::steady_clock::time_point now);
