#pragma once
#include <cstdint>

// The virtual-key code of an SDL key, or 0 for keys the game has no code for.
uint8_t virtualKeyFromSdl(int32_t sdlKeycode);
