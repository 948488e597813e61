/*
 * Turns button, key and motion events into state that a tick can read later: held flags, click
 * edges, counted presses and an ordered list of typed keys. Events set flags or add to counts, and
 * takeKeyPress and keyPressed use the counts up, so a key that goes down and up between two ticks
 * still acts.
 */
#include "game/input.h"

namespace {
// The members refer into an InputState, so writing them changes the button's own flags.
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

// The click flag is left set, so a button released before the tick still counts as clicked.
void releaseMouseButton(InputState& input, MouseButton button) { flagsOf(input, button).down = 0; }

void setKey(InputState& input, uint8_t virtualKey, bool held)
{
    // The keyboard's own repeat arrives as more presses while held: not new presses.
    uint8_t& presses = input.keyPresses[virtualKey];
    // Stopping at 255 keeps the byte from wrapping to 0, which would lose all the waiting presses.
    if (held && input.keys[virtualKey] == 0 && presses < 255) ++presses;
    input.keys[virtualKey] = held ? 1 : 0;
}

bool takeKeyPress(InputState& input, uint8_t virtualKey)
{
    uint8_t& presses = input.keyPresses[virtualKey];
    if (presses == 0) return false;
    --presses;
    return true;
}

bool keyPressed(InputState& input, uint8_t virtualKey, uint8_t& latch)
{
    const bool held = input.keys[virtualKey] != 0;
    const bool counted = takeKeyPress(input, virtualKey);
    // For a key held over two calls with one counted press, the first call acts on the count and
    // sets the latch; the second finds no count and a set latch, so it does nothing.
    const bool acts = counted || (held && latch == 0);
    latch = held ? 1 : 0;
    return acts;
}

void addTypedKey(InputState& input, uint8_t virtualKey)
{
    if (input.typedCount < input.typedKeys.size()) input.typedKeys[input.typedCount++] = virtualKey;
}

char typedCharacter(uint8_t virtualKey)
{
    if (virtualKey >= VkA && virtualKey <= VkA + 25) return static_cast<char>('A' + (virtualKey - VkA));
    if (virtualKey >= Vk0 && virtualKey <= Vk0 + 9) return static_cast<char>('0' + (virtualKey - Vk0));
    // The keypad's digits have codes of their own but type the same characters: 0x63 gives '3'.
    constexpr uint8_t kKeypad0 = 0x60;
    if (virtualKey >= kKeypad0 && virtualKey <= kKeypad0 + 9) return static_cast<char>('0' + (virtualKey - kKeypad0));
    switch (virtualKey) {
    case VkSpace: return ' ';
    case VkBackspace: return '\b';
    case VkReturn: return '\n';
    default: return 0;
    }
}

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
