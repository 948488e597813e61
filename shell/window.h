#pragma once
#include <string>

#include "shell/command_line.h"

struct InputState;
struct SessionState;

// The one window with its double-buffered OpenGL context, on the main thread: full
// screen in the mode nearest the request, or a resizable window of the requested size.
// Either way the picture keeps the requested size's shape, letterboxed.
bool createGameWindow(const std::string& title, int width, int height, int bits, int refresh,
                      WindowMode windowMode = WindowMode::FullScreen);
// Restores the desktop mode and releases what createGameWindow acquired. Safe to call
// after a creation that stopped half-way.
void destroyGameWindow();
bool initRenderState();
// The largest part of the drawable with the picture's shape, centred.
void resizeViewport(int width, int height);

// Full screen always holds the mouse; a window holds it only while a game is in play
// and the window has the focus, so the player can reach the desktop from the title.
void holdMouseWhileInPlay(bool inPlay);
// Swaps the buffers; where the driver gives no vsync, waits out the rest of the
// display's refresh period so rendering never starves the tick thread.
void presentFrame();
// For measuring how fast the real window can go: no vsync and no wait in presentFrame.
// Takes effect at createGameWindow.
void turnOffFrameCap();

struct WindowEvents {
    bool quit = false;       // the window was asked to close
};
// Handles every waiting window event: input goes into `input`, a close request sets
// `quit`. Returns whether any event was waiting.
bool pumpWindowEvents(InputState& input, WindowEvents& events);

// The size of the drawable, for tests and tools.
void windowDrawableSize(int& width, int& height);
