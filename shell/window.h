#pragma once
#include <string>

struct InputState;
struct SessionState;

// The one full-screen window with its double-buffered OpenGL context, on the main thread.
bool createGameWindow(const std::string& title, int width, int height, int bits, int refresh);
// Restores the desktop mode and releases what createGameWindow acquired. Safe to call
// after a creation that stopped half-way.
void destroyGameWindow();
bool initRenderState();
void resizeViewport(int width, int height);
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
