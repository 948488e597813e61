#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "game/headless_lane.h"
#include "render/frame_view.h"

// Fixed situations of the game and the title screen, played on a headless lane with the
// game folder's models, for the render benchmark and the screenshots.
struct NamedView {
    std::string name;
    FrameView view;
};

class RenderScenes {
public:
    // Loads the models of gameFolder (textures need the GL context: call loadTextures).
    explicit RenderScenes(const std::string& gameFolder);
    void loadTextures();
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
