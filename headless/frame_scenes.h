#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "headless/headless_lane.h"
#include "game/frame_view.h"

// Fixed situations of the game and the title screen, played on a headless lane with the
// game folder's models, for the render benchmark and the screenshots.
struct NamedView {
    std::string name;
    FrameView view;
};

class FrameScenes {
public:
    // Loads the models of gameFolder; their textures need the GL context, so the
    // renderer's loadAllTextures loads them from folder().
    explicit FrameScenes(const std::string& gameFolder);
    const std::string& folder() const { return folder_; }
    Assets& assets() { return lane_.assets(); }

    FrameView bowlerView(int16_t houseSize);
    // The ball among the scattering pins, seen from the camera that follows it.
    FrameView ballAmongPins(int16_t houseSize);
    std::vector<NamedView> everyScreen();

private:
    FrameView viewOfLane();
    // Leaves an animated model standing still at one frame of its animation.
    void poseAt(Model& model, int frame);
    GameClock poseClock_;
    SilentAudio audio_;
    HeadlessLane lane_;
    std::string folder_;
};
