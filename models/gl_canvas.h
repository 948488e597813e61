#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// A small window with an OpenGL compatibility context, for tools and tests that draw
// models and read the pixels back (it works under Xvfb). One at a time per process.
class GlCanvas {
public:
    GlCanvas(int width, int height, const std::string& title = "kegrush");
    ~GlCanvas();
    GlCanvas(const GlCanvas&) = delete;
    GlCanvas& operator=(const GlCanvas&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGB bytes of the back buffer, the top row first, rows packed.
    std::vector<uint8_t> readPixels() const;
    void swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_;
    int height_;
    std::string error_;
};
