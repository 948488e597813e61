#pragma once
#include "tools/assetgen/common/mesh_builder.h"

namespace bowler {

// The bowler's body, every vertex bound to one joint of the skeleton, in the rest
// pose; with `withBall` the ball sits in the right hand, textured "ball0000.bmp" so
// the game can swap in the chosen design. The skeleton's joints must be in the mesh
// already, in JointId order.
void buildCharacter(MeshBuilder& mesh, bool withBall);

} // namespace bowler
