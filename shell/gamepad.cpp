/*
 * Turns SDL controller events into the mouse and key input the game already reads. A button with a
 * role is passed on when its event comes, while stick and d-pad positions are only kept in the
 * pad's record. Once per pump addPadMotionSince turns the time gone by into ticks, and
 * addPadMotion scales the combined push of the open pads into whole pixels of mouse motion. The
 * events of a pump should be handled first, so the motion follows the newest positions.
 */
#include "shell/gamepad.h"

#include "game/input.h"
#include "shell/keymap.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

const std::array<PadButtonRole, 4> kPadButtonRoles{{
    {SDL_CONTROLLER_BUTTON_A, 0, MouseButton::Left},
    {SDL_CONTROLLER_BUTTON_X, 0, MouseButton::Right}, // an option stepped down
    {SDL_CONTROLLER_BUTTON_B, VkEscape},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VkSpace},
}};

namespace {
// The tick thread's period: the pad's speed is given per tick of game time.
constexpr std::chrono::milliseconds kTickPeriod{4};
constexpr float kStickFull = 32767.0f;

struct DpadDirection {
    int button;
    float x;
    float y;
};
constexpr std::array<DpadDirection, 4> kDpad{{
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, -1},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 1},
}};

// The range check keeps the shift inside the 32 bits of the mask; a button outside it counts as
// not held.
bool holds(const Gamepad& pad, int button) { return button >= 0 && button < 32 && (pad.heldButtons >> button & 1u) != 0; }

// The pointer goes into the vector, so adding or removing a pad can make it invalid.
Gamepad* padOf(Gamepads& gamepads, int32_t instance)
{
    auto it = std::find_if(gamepads.pads.begin(), gamepads.pads.end(),
                           [&](const Gamepad& pad) { return pad.instance == instance; });
    return it == gamepads.pads.end() ? nullptr : &*it;
}

// The role's press or release, exactly as the mouse button or the key would give it.
void feedRole(InputState& input, const PadButtonRole& role, bool down)
{
    if (role.virtualKey != 0) {
        feedKey(input, role.virtualKey, down);
    } else if (down) {
        pressMouseButton(input, role.mouse);
    } else {
        releaseMouseButton(input, role.mouse);
    }
}

void feedButton(Gamepad& pad, InputState& input, int button, bool down)
{
    // A report that changes nothing stops here, so the flip below leaves the bit equal to `down`
    // and a repeated press is not fed twice.
    if (button < 0 || button >= 32 || holds(pad, button) == down) return;
    pad.heldButtons ^= 1u << button;
    for (const PadButtonRole& role : kPadButtonRoles) {
        if (role.button == button) feedRole(input, role, down);
    }
}

void openPad(Gamepads& gamepads, int deviceIndex)
{
    // SDL also announces the pads already there when its controller support starts;
    // opening one twice would only count it twice.
    if (padOf(gamepads, SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    Gamepad pad;
    pad.controller = controller;
    // Later events name the pad by this id, not by the device index it was opened with.
    pad.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    gamepads.pads.push_back(pad);
}

// A pad pulled out with A or B held would leave the button held for good, and its
// stick pushed would keep the cursor moving.
void closePad(Gamepads& gamepads, InputState& input, int32_t instance)
{
    Gamepad* pad = padOf(gamepads, instance);
    if (!pad) return;
    // Buttons that are not held drop out in feedButton, so releases go out only for the held ones.
    for (int button = 0; button < 32; ++button) feedButton(*pad, input, button, false);
    SDL_GameControllerClose(pad->controller);
    gamepads.pads.erase(gamepads.pads.begin() + (pad - gamepads.pads.data()));
}
} // namespace

float stickDeflection(int16_t value)
{
    const float magnitude = std::fabs(static_cast<float>(value));
    if (magnitude <= kStickDeadZone) return 0.0f;
    // Measured from the zone's edge so there is no jump there: 20000 gives 12000 / 24767, about
    // 0.48. The minimum is for -32768, which would come out just above 1.
    const float past = std::min(1.0f, (magnitude - kStickDeadZone) / (kStickFull - kStickDeadZone));
    return value < 0 ? -past : past;
}

std::array<float, 2> padPointer(const Gamepads& gamepads)
{
    float x = 0;
    float y = 0;
    for (const Gamepad& pad : gamepads.pads) {
        x += stickDeflection(pad.stickX);
        y += stickDeflection(pad.stickY);
        for (const DpadDirection& direction : kDpad) {
            if (!holds(pad, direction.button)) continue;
            x += direction.x;
            y += direction.y;
        }
    }
    // Stick and d-pad pushed the same way, or two pads at once, still give no more than full
    // speed.
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

void addPadMotion(Gamepads& gamepads, InputState& input, double ticks)
{
    const std::array<float, 2> push = padPointer(gamepads);
    const float span = static_cast<float>(std::clamp(ticks, 0.0, kPadLongestGapTicks)) * kPadPixelsPerTick;
    // At rest the leftover fraction goes too: a pad let go never creeps on by a pixel.
    gamepads.carryX = push[0] == 0 ? 0 : gamepads.carryX + push[0] * span;
    gamepads.carryY = push[1] == 0 ? 0 : gamepads.carryY + push[1] * span;
    // The cast cuts towards zero and the rest is carried: at a push of 0.2 and one tick a call,
    // the carry goes 0.4, 0.8, then 1.2, which moves one pixel and keeps 0.2.
    const auto wholeX = static_cast<int32_t>(gamepads.carryX);
    const auto wholeY = static_cast<int32_t>(gamepads.carryY);
    gamepads.carryX -= static_cast<float>(wholeX);
    gamepads.carryY -= static_cast<float>(wholeY);
    if (wholeX != 0 || wholeY != 0) addMouseMotion(input, wholeX, wholeY);
}

void openGamepadSupport()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_GameControllerEventState(SDL_ENABLE);
}

void closeGamepads(Gamepads& gamepads)
{
    for (const Gamepad& pad : gamepads.pads) SDL_GameControllerClose(pad.controller);
    gamepads = Gamepads{};
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void handleGamepadEvent(Gamepads& gamepads, const SDL_Event& event, InputState& input)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index; in the other events below it is an instance id.
        openPad(gamepads, event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        closePad(gamepads, input, event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Gamepad* pad = padOf(gamepads, event.cbutton.which))
            feedButton(*pad, input, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Gamepad* pad = padOf(gamepads, event.caxis.which)) {
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->stickX = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->stickY = event.caxis.value;
        }
        break;
    default:
        break;
    }
}

void addPadMotionSince(Gamepads& gamepads, InputState& input, std::chrono::steady_clock::time_point now)
{
    const bool first = !gamepads.pumped;
    const std::chrono::steady_clock::duration gap = now - gamepads.lastPump;
    // Stamped even when no pad is open, so a pad plugged in later does not get the idle time as
    // motion.
    gamepads.lastPump = now;
    gamepads.pumped = true;
    if (first || gamepads.pads.empty()) return;
    // A gap of 16 ms is 4 ticks, so 8 pixels at full push.
    addPadMotion(gamepads, input, std::chrono::duration<double>(gap) / kTickPeriod);
}
