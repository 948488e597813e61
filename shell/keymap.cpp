/*
 * Translates SDL key codes into the game's virtual-key codes and writes key changes into the input
 * state.
 */
#include "shell/keymap.h"

#include "game/input.h"

#include <SDL_keycode.h>

uint8_t virtualKeyFromSdl(int32_t key)
{
    // SDL numbers each of these four groups without gaps, so an offset is enough: SDLK_c is 2 past
    // SDLK_a and gives 0x43.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>(VkA + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint8_t>(Vk0 + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint8_t>(0x61 + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint8_t>(VkF1 + (key - SDLK_F1));
    switch (key) {
    // SDL puts keypad 0 after keypad 9, so it cannot join the range above.
    case SDLK_KP_0: return 0x60;
    case SDLK_BACKSPACE: return VkBackspace;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VkReturn;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VkShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_ESCAPE: return VkEscape;
    case SDLK_SPACE: return VkSpace;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return VkLeft;
    case SDLK_UP: return VkUp;
    case SDLK_RIGHT: return VkRight;
    case SDLK_DOWN: return VkDown;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    default: return 0;
    }
}

void feedKey(InputState& input, uint8_t virtualKey, bool down)
{
    setKey(input, virtualKey, down);
    // A repeated call with the key still down gets here again; a release does not.
    if (down) addTypedKey(input, virtualKey);
}
