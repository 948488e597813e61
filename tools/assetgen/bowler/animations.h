#pragma once
#include <vector>

#include "tools/assetgen/bowler/skeleton.h"

namespace bowler {

// One animation: a pose for every frame 0..frames, played at `fps`.
struct Clip {
    float fps = 30;
    int frames = 0;
    std::vector<Pose> poses; // frames + 1
};

// Frame rates and the frames the game times its events by.
inline constexpr float kApproachFps = 30;
inline constexpr int kReleaseFrame = 44;
inline constexpr float kFetchFps = 16;
inline constexpr int kPickUpFrame = 10, kFetchEndFrame = 30;
inline constexpr float kReactionFps = 20;
inline constexpr int kCheerPeakFrame = 20, kSlumpFrame = 10;

// Where the hand must hold the ball, in the bowler's frame: at the release, where the
// game takes the ball over (10 to the bowler's right, 17.75 above its rolling height
// of 4); at the pick-up, where the ball rests at the end of the return's rack.
V3 releasePoint();
V3 pickUpPoint();

Clip approachClip();
Clip fetchClip();
Clip cheerClip();
Clip slumpClip();

} // namespace bowler
