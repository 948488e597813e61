#pragma once
#include <array>
#include <string>

#include "models/model.h"
#include "tools/assetgen/common/vec.h"

// The bowler's skeleton and the poses the animations are keyed from. The character
// faces +z in its own frame with his left hand towards +x (the game turns him 180°
// about y, so he faces the pins and his right hand is at +x on the lane). Units are
// inches; the floor is y = 0.
namespace bowler {

enum JointId {
    Pelvis, Spine, Chest, Neck, Head,
    ShoulderL, ElbowL, WristL,
    ShoulderR, ElbowR, WristR,
    HipL, KneeL, AnkleL,
    HipR, KneeR, AnkleR,
    kJointCount
};

struct JointSpec {
    const char* name;
    int parent;
    V3 rest; // rest position in the parent's frame (the rest rotations are all zero)
};
extern const std::array<JointSpec, kJointCount> kJoints;

// Where each joint stands in the rest pose, in the model frame.
V3 restPosition(int joint);

inline constexpr float kThigh = 15.5f, kShin = 14.0f;
inline constexpr float kAnkleHeight = 3.0f;
// The ball's centre in the right wrist's frame: below the hand, in front of the palm.
inline constexpr V3 kBallInHand{0, -4.0f, 3.0f};

// One joint's key values: angles in radians about x, y, z (applied x first) and an
// offset added to its rest position, exactly as the file's keys hold them.
struct JointPose {
    V3 rotation;
    V3 offset;
};
using Pose = std::array<JointPose, kJointCount>;

// The joints' transforms for a pose, computed the way the game animates them.
struct Skeleton {
    std::array<Matrix, kJointCount> final;
    V3 position(int joint) const;
    V3 toModel(int joint, V3 local) const;
};
Skeleton solve(const Pose& pose);

// Angles about x, y, z (x applied first) of the rotation block of m.
V3 eulerOf(const Matrix& m);
Matrix rotationOf(V3 angles);
// a^T b on the rotation blocks: b seen from a's frame.
Matrix relativeRotation(const Matrix& a, const Matrix& b);

// Bends a leg (hip, knee and ankle of `hip`'s chain) so that the ankle reaches
// `ankle` with the foot turned by `footYaw` and pitched by `footPitch` (radians,
// positive tips the toe down), knee forward.
void placeFoot(Pose& pose, int hip, V3 ankle, float footYaw, float footPitch);

// Turns the shoulder and bends the elbow of the right arm so the held ball's centre
// reaches `target`, staying as close as it can to the arm's current angles. Returns
// the distance left.
float reachWithBall(Pose& pose, V3 target);
// The same for any arm: moves the point `wristPoint` of the wrist's frame to `target`.
float reach(Pose& pose, int shoulder, V3 wristPoint, V3 target);
// How deep the elbow (with its skin) is inside the waist or the chest, 0 when clear.
inline constexpr float kElbowRadius = 1.8f;
float elbowInBody(const Skeleton& s, int elbow);
// The legs as tapered capsules, thigh and shin: how far a point is from the nearest
// one's surface, and the point of its axis it is nearest to.
struct LegPoint {
    float gap;
    V3 axis;
};
LegPoint nearestLeg(const Skeleton& s, V3 p);
// Ball centre for a pose.
V3 ballCentre(const Pose& pose);

} // namespace bowler
