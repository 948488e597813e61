#pragma once
#include <mutex>

struct Assets;
struct FrameView;
struct GameState;
struct RendererState;
class Audio;

// One frame of the main loop: the view is copied under the state lock and drawn with
// the lock released; the frame's results and the end-of-frame screen change run under
// the lock again; then the fade goes over the finished picture. The caller swaps.
void drawLockedFrame(std::mutex& lock, GameState& state, Assets& assets, Audio& audio, RendererState& own,
                     FrameView& view);
