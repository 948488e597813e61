#pragma once
#include <mutex>

struct Assets;
struct FrameView;
struct GameState;
struct RendererState;
class Audio;

// One frame of the main loop. Under the state lock the frame's logic pass (hover test
// or aim angle) runs on the live state and the view is copied; the view is drawn with
// the lock released; under the lock again the voice line and the end-of-frame screen
// change run (the lock let go while a new game's tunes open); then the fade goes over
// the finished picture. The caller swaps.
void drawLockedFrame(std::mutex& lock, GameState& state, Assets& assets, Audio& audio, RendererState& own,
                     FrameView& view);
