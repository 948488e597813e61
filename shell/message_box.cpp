#include "shell/message_box.h"

#include <SDL.h>

#include "models/ms3d_model.h"
#include <cstdio>

namespace {
// SDL's own X11 box now and then fails to come up on a busy machine (its helper
// process ends early); asking again shows it. A display that cannot show one at
// all fails every time, and the text is on stderr either way.
constexpr int kBoxAttempts = 3;
} // namespace

void showMessageBox(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    for (int attempt = 1; attempt <= kBoxAttempts; ++attempt) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0) return;
        if (attempt == kBoxAttempts) {
            std::fprintf(stderr, "kegrush: the message box could not be shown: %s\n", SDL_GetError());
        }
    }
}

void reportModelFailureInBox(const std::string& path, const std::string& failure)
{
    reportToStandardError(path, failure);
    showMessageBox("Error", "Couldn't load the model " + path);
}
