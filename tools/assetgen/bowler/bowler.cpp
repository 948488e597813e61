/*
 * Builds the bowler once per model file and writes the set, with the picture the models share,
 * through one DataWriter. A clip supplies the joint keys and frame timing, then buildCharacter
 * hangs the same body on those joints. The approach and fetch clips are each written with and
 * without the ball, so the two models of a pair move identically; the cheer and the slump have no
 * ball.
 */
#include "tools/assetgen/bowler/bowler.h"

#include "tools/assetgen/bowler/animations.h"
#include "tools/assetgen/bowler/character.h"
#include "tools/assetgen/bowler/texture.h"
#include "tools/assetgen/common/output.h"

namespace {

using bowler::Clip;

// The character with one animation keyed on every frame: every joint has a rotation
// and a translation key at each, so none keeps its rest pose while its parent moves.
MeshBuilder animatedBowler(const Clip& clip, bool withBall)
{
    MeshBuilder mesh;
    // The joints go in before the body, in table order, because buildCharacter binds vertices by
    // joint index.
    for (size_t j = 0; j < bowler::kJointCount; ++j) {
        const bowler::JointSpec& definition = bowler::kJoints[j];
        ms3d::FileJoint joint;
        joint.name = definition.name;
        joint.parentName = definition.parent < 0 ? "" : bowler::kJoints[static_cast<size_t>(definition.parent)].name;
        joint.position = {definition.rest.x, definition.rest.y, definition.rest.z};
        for (size_t f = 0; f < clip.poses.size(); ++f) {
            // Key times are in seconds from frame 0: at 30 fps, frame 44 falls at about 1.467.
            const float seconds = static_cast<float>(f) / clip.fps;
            const bowler::JointPose& p = clip.poses[f][j];
            joint.rotationKeys.push_back({seconds, {p.rotation.x, p.rotation.y, p.rotation.z}});
            joint.translationKeys.push_back({seconds, {p.offset.x, p.offset.y, p.offset.z}});
        }
        mesh.joint(joint);
    }
    bowler::buildCharacter(mesh, withBall);
    mesh.animationFps = clip.fps;
    mesh.totalFrames = clip.frames;
    return mesh;
}

} // namespace

bool generateBowler(const std::filesystem::path& gameFolder)
{
    DataWriter out(gameFolder / "data");
    const Clip approach = bowler::approachClip();
    const Clip fetch = bowler::fetchClip();
    out.model("Bowler.ms3d", animatedBowler(approach, false));
    out.model("Bowler_with_ball.ms3d", animatedBowler(approach, true));
    out.model("Bowler_gettingball_NoBall.ms3d", animatedBowler(fetch, false));
    out.model("Bowler_gettingball.ms3d", animatedBowler(fetch, true));
    out.model("Bowler_Excitement.ms3d", animatedBowler(bowler::cheerClip(), false));
    out.model("Bowler_Letdown.ms3d", animatedBowler(bowler::slumpClip(), false));
    out.texture(bowler::kTextureFile, bowler::bowlerTexture());
    // Success is asked for once, after the last write.
    return out.ok();
}
