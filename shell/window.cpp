#include "shell/window.h"

#include "game/input.h"
#include "shell/gamepad.h"
#include "shell/keymap.h"
#include "shell/message_box.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
struct WindowGlobals {
    SDL_Window* mainWindow = nullptr;
    SDL_GLContext renderingContext = nullptr;
    bool hasVsync = false;
    bool frameCapped = true;
    std::chrono::steady_clock::duration framePeriod = std::chrono::microseconds(16667);
    std::chrono::steady_clock::time_point nextFrame{};
    Gamepads gamepads; // opened as they are plugged in
    bool fullScreen = true;
    bool focused = true;
    bool mouseHeld = true;
    int pictureWidth = 0; // the requested size, whose shape the picture keeps; 0 before the window
    int pictureHeight = 0;
};
WindowGlobals window;

// The display mode nearest the request that the display offers; the desktop mode
// when none is at least as large.
SDL_DisplayMode chooseDisplayMode(int width, int height, int bits, int refresh)
{
    SDL_DisplayMode wanted{};
    wanted.format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    wanted.w = width;
    wanted.h = height;
    wanted.refresh_rate = refresh;
    SDL_DisplayMode closest{};
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest)) return closest;
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    return desktop;
}

void setContextAttributes(int bits)
{
    int channel = bits == 16 ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits == 16 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

bool contextIsUsable()
{
    int depth = 0;
    int doubleBuffered = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered);
    return depth >= 16 && doubleBuffered == 1;
}

// The cap: vsync where the driver gives it, else one frame per refresh period of the
// mode the settings' refresh index chose (60 Hz where the display reports no rate).
void setPacing(const SDL_DisplayMode& mode)
{
    if (!window.frameCapped) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    window.hasVsync = SDL_GL_SetSwapInterval(1) == 0;
    int rate = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    window.framePeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    window.nextFrame = std::chrono::steady_clock::now();
}

// The message boxes name no cause; the terminal gets the one SDL gives.
void reportWindowFailure(const char* step)
{
    std::fprintf(stderr, "kegrush: %s failed: %s\n", step, SDL_GetError());
}

enum class Opened { Yes, Unusable, No };

Opened openWindowAndContext(const std::string& title, const SDL_DisplayMode& mode, WindowMode windowMode)
{
    const Uint32 flags = windowMode == WindowMode::Windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN;
    const int position = windowMode == WindowMode::Windowed ? int(SDL_WINDOWPOS_CENTERED) : 0;
    window.mainWindow = SDL_CreateWindow(title.c_str(), position, position, mode.w, mode.h,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | flags);
    if (!window.mainWindow) {
        reportWindowFailure("creating the window");
        return Opened::No;
    }
    window.renderingContext = SDL_GL_CreateContext(window.mainWindow);
    if (!window.renderingContext || SDL_GL_MakeCurrent(window.mainWindow, window.renderingContext) != 0) {
        reportWindowFailure("creating the OpenGL context");
        return Opened::No;
    }
    if (!contextIsUsable()) {
        std::fprintf(stderr, "kegrush: the OpenGL context has no double buffer or no 16-bit depth buffer\n");
        return Opened::Unusable;
    }
    return Opened::Yes;
}

// Straight after a message box, on a busy machine, the first connection to the X
// server now and then offers only a single-buffered visual without the depth asked
// for (seen with Mesa's software renderer on Xvfb, about one start in ten), and every
// window made through that connection gets it; a new connection gets the right one.
// A display that truly lacks such a visual fails every time.
constexpr int kDisplayAttempts = 3;

// A window of the requested size, shrunk to the desktop's usable area with its shape
// kept; the display mode stays the one full screen would use, for Alt+Enter.
SDL_DisplayMode windowedSize(SDL_DisplayMode mode, int width, int height)
{
    SDL_Rect usable{0, 0, width, height};
    SDL_GetDisplayUsableBounds(0, &usable);
    const double scale = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
    mode.w = std::max(1, int(width * scale));
    mode.h = std::max(1, int(height * scale));
    return mode;
}

Opened openDisplayAndWindow(const std::string& title, int width, int height, int bits, int refresh,
                            WindowMode windowMode, SDL_DisplayMode& mode)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reportWindowFailure("opening the display");
        return Opened::No;
    }
    mode = chooseDisplayMode(width, height, bits, refresh);
    setContextAttributes(bits);
    Opened opened = openWindowAndContext(title, windowMode == WindowMode::Windowed ? windowedSize(mode, width, height) : mode,
                                         windowMode);
    // Full screen takes the chosen mode however it is reached: at the start, or by Alt+Enter
    // from a window, which SDL would otherwise fill at the window's size, whatever the
    // player has dragged it to.
    if (opened == Opened::Yes) SDL_SetWindowDisplayMode(window.mainWindow, &mode);
    if (opened != Opened::Yes) destroyGameWindow();
    return opened;
}

void setMouseHeld(bool held)
{
    if (held == window.mouseHeld) return;
    window.mouseHeld = held;
    SDL_SetRelativeMouseMode(held ? SDL_TRUE : SDL_FALSE);
}

void switchFullScreen()
{
    window.fullScreen = !window.fullScreen;
    SDL_SetWindowFullscreen(window.mainWindow, window.fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    if (window.fullScreen) setMouseHeld(true);
}

bool isFullScreenSwitch(const SDL_KeyboardEvent& key)
{
    return key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
}
} // namespace

void holdMouseWhileInPlay(bool inPlay)
{
    if (!window.mainWindow) return;
    setMouseHeld(window.fullScreen || (inPlay && window.focused));
}

bool createGameWindow(const std::string& title, int width, int height, int bits, int refresh, WindowMode windowMode)
{
    SDL_DisplayMode mode{};
    Opened opened = Opened::Unusable;
    for (int attempt = 0; attempt < kDisplayAttempts && opened == Opened::Unusable; ++attempt) {
        opened = openDisplayAndWindow(title, width, height, bits, refresh, windowMode, mode);
    }
    if (opened != Opened::Yes) return false;
    window.fullScreen = windowMode == WindowMode::FullScreen;
    window.mouseHeld = true;
    // Full screen, the picture fills the mode it got, as it always has; in a window it
    // keeps the shape that was asked for.
    window.pictureWidth = windowMode == WindowMode::Windowed ? width : mode.w;
    window.pictureHeight = windowMode == WindowMode::Windowed ? height : mode.h;
    SDL_ShowWindow(window.mainWindow);
    SDL_RaiseWindow(window.mainWindow);
    // The game draws its own cursor and reads relative motion in place of warping
    // the pointer back to the centre.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetRelativeMouseMode(SDL_TRUE);
    setPacing(mode);
    openGamepadSupport();

    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window.mainWindow, &drawableWidth, &drawableHeight);
    resizeViewport(drawableWidth, drawableHeight);
    if (!initRenderState()) {
        reportWindowFailure("setting up the OpenGL state");
        destroyGameWindow();
        return false;
    }
    return true;
}

void destroyGameWindow()
{
    closeGamepads(window.gamepads);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    if (window.renderingContext) {
        if (SDL_GL_MakeCurrent(window.mainWindow, nullptr) != 0) {
            showMessageBox(kShutdownErrorCaption, "Release Of DC And RC Failed.");
        }
        SDL_GL_DeleteContext(window.renderingContext);
        window.renderingContext = nullptr;
    }
    if (window.mainWindow) {
        // Leaving full screen before the window goes restores the desktop's mode.
        SDL_SetWindowFullscreen(window.mainWindow, 0);
        SDL_DestroyWindow(window.mainWindow);
        window.mainWindow = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool initRenderState()
{
    static const GLfloat lightAmbient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    static const GLfloat lightDiffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat lightPosition[] = {0.0f, 250.0f, 0.0f, 1.0f};
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
    // Given while the model-view matrix is the identity: the light sits in eye space,
    // 250 units above the viewer, and moves with the camera.
    glLightfv(GL_LIGHT1, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    return true;
}

void resizeViewport(int width, int height)
{
    if (height == 0) height = 1;
    int x = 0;
    int y = 0;
    if (window.pictureWidth > 0 && window.pictureHeight > 0) {
        // Integer cross-multiplication, so a drawable of the picture's own shape keeps
        // its whole area to the pixel.
        const long wide = long(width) * window.pictureHeight;
        const long tall = long(height) * window.pictureWidth;
        if (wide > tall) {
            const int fitted = int(long(height) * window.pictureWidth / window.pictureHeight);
            x = (width - fitted) / 2;
            width = fitted;
        } else if (tall > wide) {
            const int fitted = int(long(width) * window.pictureHeight / window.pictureWidth);
            y = (height - fitted) / 2;
            height = fitted;
        }
        if (height == 0) height = 1;
    }
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void turnOffFrameCap() { window.frameCapped = false; }

void presentFrame()
{
    if (!window.mainWindow) return;
    SDL_GL_SwapWindow(window.mainWindow);
    if (window.hasVsync || !window.frameCapped) return;
    auto now = std::chrono::steady_clock::now();
    window.nextFrame += window.framePeriod;
    if (window.nextFrame < now) window.nextFrame = now;
    std::this_thread::sleep_until(window.nextFrame);
}

void windowDrawableSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (window.mainWindow) SDL_GL_GetDrawableSize(window.mainWindow, &width, &height);
}

bool pumpWindowEvents(InputState& input, WindowEvents& events)
{
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        switch (event.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.quit = true;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) input.windowActive = 0;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN)
                input.windowActive = 1;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                window.focused = false;
                if (!window.fullScreen) setMouseHeld(false);
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) window.focused = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0;
                int h = 0;
                windowDrawableSize(w, h);
                resizeViewport(w, h);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Alt+Enter belongs to the window, not to the game.
            if (isFullScreenSwitch(event.key)) {
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) switchFullScreen();
                break;
            }
            if (uint8_t vk = virtualKeyFromSdl(event.key.keysym.sym)) feedKey(input, vk, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button = event.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) pressMouseButton(input, button);
            else releaseMouseButton(input, button);
            break;
        }
        case SDL_MOUSEMOTION:
            addMouseMotion(input, event.motion.xrel, event.motion.yrel);
            break;
        default:
            handleGamepadEvent(window.gamepads, event, input);
            break;
        }
    }
    addPadMotionSince(window.gamepads, input, std::chrono::steady_clock::now());
    return any;
}
