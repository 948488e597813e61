/*
 * Opens a window with an OpenGL context through SDL and reads the drawn picture back as RGB bytes.
 * The constructor stops at its first failing step, leaving the context null and SDL's message in
 * the error text, so callers check that before drawing or reading.
 */
#include "models/gl_canvas.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstring>

GlCanvas::GlCanvas(int width, int height, const std::string& title) : width_(width), height_(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Attributes apply to windows and contexts created afterwards, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    window_ = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    glViewport(0, 0, width, height);
}

GlCanvas::~GlCanvas()
{
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> GlCanvas::readPixels() const
{
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows must be packed: at width 5 a row is 15 bytes, and alignment 4 would pad it to 16,
    // overrunning the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width_) * 3;
    // OpenGL returns the bottom row first; at height 4, output row 0 comes from row 3.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
    }
    return topDown;
}

void GlCanvas::swap() { SDL_GL_SwapWindow(window_); }
