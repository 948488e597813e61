#pragma once
#include <cstdint>

// The virtual-key code of an SDL key, or 0 for keys the game has no code for.
uint8_t virtualKeyFromSdl(int32_t sdlKeycode);

struct InputState;
// A key going down or up, as the keyboard gives it: held state, a counted press, and
// on the way down a typed key.
void feedKey(InputState& input, uint8_t virtualKey, bool down);
