/*
 * Writes mouse and key changes into the input state the tick reads. A press sets the held flag
 * and, if the button was up, the click flag; a release clears only the held flag, so a click
 * shorter than a tick is not lost.
 */
#include "shell/input_state.h"

namespace {
// References into the InputState, so writing here changes the chosen button's own fields.
struct ButtonFlags {
    uint8_t& down;
    uint8_t& clicked;
};

ButtonFlags flagsOf(InputState& input, MouseButton button)
{
    if (button == MouseButton::Left) return {input.leftButtonDown, input.leftButtonClicked};
    return {input.rightButtonDown, input.rightButtonClicked};
}
} // namespace

void pressMouseButton(InputState& input, MouseButton button)
{
    ButtonFlags flags = flagsOf(input, button);
    // Only a press after a release is a click; a held button never clicks again.
    if (flags.down == 0) flags.clicked = 1;
    flags.down = 1;
}

void releaseMouseButton(InputState& input, MouseButton button) { flagsOf(input, button).down = 0; }

void setKey(InputState& input, uint8_t virtualKey, bool held) { input.keys[virtualKey] = held ? 1 : 0; }

void addMouseMotion(InputState& input, int32_t dx, int32_t dy)
{
    input.mouseDeltaX += dx;
    input.mouseDeltaY += dy;
}

void clearMouseButtons(InputState& input)
{
    input.leftButtonDown = 0;
    input.rightButtonDown = 0;
    input.leftButtonClicked = 0;
    input.rightButtonClicked = 0;
}
