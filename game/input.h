#pragma once
#include <array>
#include <cstdint>

// Key indices are the virtual-key codes the game's key table is written in.
enum VirtualKey : uint8_t {
    VkBackspace = 0x08,
    VkReturn = 0x0D,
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
// Key presses are counted the same way: events arrive once per frame, so a key can go
// down and up again before any tick sees it held.
struct InputState {
    std::array<uint8_t, 256> keys{};       // held now
    std::array<uint8_t, 256> keyPresses{}; // presses not yet taken by the game, up to 255
    uint8_t leftButtonDown = 0;
    uint8_t leftButtonClicked = 0;
    uint8_t rightButtonDown = 0;
    uint8_t rightButtonClicked = 0;
    uint8_t windowActive = 1;
    // Relative mouse motion in pixels since the tick last consumed it; it takes the
    // place of reading the pointer and warping it back to the screen centre.
    int32_t mouseDeltaX = 0;
    int32_t mouseDeltaY = 0;
    // Presses of a button that only ever skips ahead (a gamepad's A), up to 255.
    uint8_t skipButtonPresses = 0;
    // The keys pressed, in the order they came, for typing a name: the counts above
    // lose the order of two keys pressed between ticks. Kept only while there is room.
    std::array<uint8_t, 16> typedKeys{};
    uint8_t typedCount = 0;
};

enum class MouseButton { Left, Right };

void pressMouseButton(InputState& input, MouseButton button);
void releaseMouseButton(InputState& input, MouseButton button);
// The key's new held state; a press after a release also counts a press.
void setKey(InputState& input, uint8_t virtualKey, bool held);
// Takes one counted press of the key, if there is one.
bool takeKeyPress(InputState& input, uint8_t virtualKey);
// True once per press of an edge-triggered key: a counted press, even one released
// before this call, or else a key found held that has not acted since it was last
// seen up (held state written straight into keys). `latch` holds the key's state
// between calls.
bool keyPressed(InputState& input, uint8_t virtualKey, uint8_t& latch);
// A key press (the keyboard's repeat included) joins the typed keys.
void addTypedKey(InputState& input, uint8_t virtualKey);
// The character a typed key stands for in a name: 'A'..'Z', '0'..'9', ' ', '\b' for
// Backspace, '\n' for Enter; 0 for any other key.
char typedCharacter(uint8_t virtualKey);
void addMouseMotion(InputState& input, int32_t dx, int32_t dy);
// Clears the held buttons and both click edges, as the render state set-up does.
void clearMouseButtons(InputState& input);
