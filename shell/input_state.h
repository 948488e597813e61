#pragma once
#include <array>
#include <cstdint>

// Key indices are the virtual-key codes the game's key table is written in.
enum VirtualKey : uint8_t {
    VkShift = 0x10,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    Vk0 = 0x30, // '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A
    VkA = 0x41,
    VkF1 = 0x70,
};

// What the window writes and the tick reads. Click flags are set on a press that
// follows a release and cleared only by the game logic once it has acted on them.
struct InputState {
    std::array<uint8_t, 256> keys{};
    uint8_t leftButtonDown = 0;
    uint8_t leftButtonClicked = 0;
    uint8_t rightButtonDown = 0;
    uint8_t rightButtonClicked = 0;
    uint8_t windowActive = 1;
    // Relative mouse motion in pixels since the tick last consumed it; it takes the
    // place of reading the pointer and warping it back to the screen centre.
    int32_t mouseDeltaX = 0;
    int32_t mouseDeltaY = 0;
};

enum class MouseButton { Left, Right };

void pressMouseButton(InputState& input, MouseButton button);
void releaseMouseButton(InputState& input, MouseButton button);
void setKey(InputState& input, uint8_t virtualKey, bool held);
void addMouseMotion(InputState& input, int32_t dx, int32_t dy);
// Clears the held buttons and both click edges, as the render state set-up does.
void clearMouseButtons(InputState& input);
