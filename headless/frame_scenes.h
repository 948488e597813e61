#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "game/frame_view.h"
#include "headless/headless_lane.h"

// Fixed situations of the game and the title screen, played on a headless lane with the
// game folder's models, for the render benchmark, the screenshots and the model viewer.
struct NamedView {
    std::string name;
    FrameView view;
};

// One tile of a viewer picture: a view, and the frame its bowler model is posed at
// (-1: the model stands as the lane's animation clock leaves it).
struct SceneTile {
    FrameView view;
    int bowlerFrame = -1;
};

// A picture of the model viewer: its tiles in rows of `columns`, left to right and top
// to bottom, each drawn over its own part of the picture.
struct ViewerScene {
    std::vector<SceneTile> tiles;
    int columns = 1;
    bool goldSheetBelow = false; // a new high score's gold board under the HUD's sheet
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

    // The model viewer's scenes: the title pages, the HUD and its hints, the lane from
    // the bowler's and the aiming cameras, the deck, and the bowler's fetch and run-up.
    static std::vector<std::string> viewerSceneNames();
    // Empty for a name not among viewerSceneNames().
    std::optional<ViewerScene> viewerScene(const std::string& name);
    // Just before drawing a tile: its bowler model held at the tile's frame.
    void poseBowler(const SceneTile& tile);

private:
    struct ViewerEntry;
    static const std::vector<ViewerEntry>& viewerScenes();
    FrameView viewOfLane();
    FrameView betweenDeliveries();
    ViewerScene fetchTiles();
    ViewerScene approachTiles();
    // Leaves an animated model standing still at one frame of its animation.
    void poseAt(Model& model, int frame);
    GameClock poseClock_;
    SilentAudio audio_;
    HeadlessLane lane_;
    std::string folder_;
};
