/*
 * Works out where the joints stand for a pose, and in reverse which angles bring a foot or a hand
 * to a wanted point. solve() is the base: the measuring functions read its matrices, and the two
 * posing functions call it again whenever they change an angle. placeFoot() computes a leg
 * directly, while reach() searches for an arm's angles by trial. Both write into the caller's pose
 * and start from its pelvis or chest, so the trunk must be posed first; moving it afterwards
 * carries the foot or hand away.
 */
#include "tools/assetgen/bowler/skeleton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bowler {

// Rows follow JointId, and a parent stands before its children, which solve() relies on. Each
// limb's three joints are consecutive, so hip + 1 is the knee and shoulder + 2 the wrist.
const std::array<JointSpec, kJointCount> kJoints{{
    {"Pelvis", -1, {0, 34, 0}},
    {"Spine", Pelvis, {0, 6, 0}},
    {"Chest", Spine, {0, 8, 0}},
    {"Neck", Chest, {0, 9, 0}},
    {"Head", Neck, {0, 3.5f, 0}},
    {"ShoulderL", Chest, {7.2f, 7, 0}},
    {"ElbowL", ShoulderL, {0, -11, 0}},
    {"WristL", ElbowL, {0, -10, 0}},
    {"ShoulderR", Chest, {-7.2f, 7, 0}},
    {"ElbowR", ShoulderR, {0, -11, 0}},
    {"WristR", ElbowR, {0, -10, 0}},
    {"HipL", Pelvis, {3.7f, -1.5f, 0}},
    {"KneeL", HipL, {0, -kThigh, 0}},
    {"AnkleL", KneeL, {0, -kShin, 0}},
    {"HipR", Pelvis, {-3.7f, -1.5f, 0}},
    {"KneeR", HipR, {0, -kThigh, 0}},
    {"AnkleR", KneeR, {0, -kShin, 0}},
}};

// Plain addition up the parents is enough because no joint has a rest rotation. WristR gives x =
// -7.2 and y = 34 + 6 + 8 + 7 - 11 - 10 = 34.
V3 restPosition(int joint)
{
    V3 p{};
    for (int j = joint; j >= 0; j = kJoints[static_cast<size_t>(j)].parent) p = p + kJoints[static_cast<size_t>(j)].rest;
    return p;
}

namespace {
Vec3f f3(V3 v) { return {v.x, v.y, v.z}; }
V3 v3(const Vec3f& v) { return {v[0], v[1], v[2]}; }
} // namespace

V3 Skeleton::position(int joint) const { return v3(final[static_cast<size_t>(joint)].translation()); }
V3 Skeleton::toModel(int joint, V3 local) const { return v3(final[static_cast<size_t>(joint)].transformVector(f3(local))); }

Skeleton solve(const Pose& pose)
{
    // relative = the rest translation; the key's matrix follows it (the game's order).
    Skeleton s;
    // One forward pass suffices, since a parent's final matrix is ready before its child needs it.
    for (size_t j = 0; j < kJointCount; ++j) {
        Matrix local;
        local.setTranslation(f3(kJoints[j].rest));
        Matrix key;
        key.setRotationRadians(f3(pose[j].rotation));
        key.setTranslation(f3(pose[j].offset));
        local.postMultiply(key);
        if (kJoints[j].parent < 0) {
            s.final[j] = local;
        } else {
            Matrix m = s.final[static_cast<size_t>(kJoints[j].parent)];
            m.postMultiply(local);
            s.final[j] = m;
        }
    }
    return s;
}

// Inverse of rotationOf(). The clamp keeps asin in its domain when rounding pushes a matrix
// element slightly past 1.
V3 eulerOf(const Matrix& m)
{
    float sy = std::clamp(-m.m[2], -1.0f, 1.0f);
    return {std::atan2(m.m[6], m.m[10]), std::asin(sy), std::atan2(m.m[1], m.m[0])};
}

Matrix rotationOf(V3 angles)
{
    Matrix m;
    m.setRotationRadians(f3(angles));
    return m;
}

// The transpose of a rotation is its inverse, so no general matrix inversion is needed; both
// inputs must be free of scale.
Matrix relativeRotation(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float v = 0;
            for (int k = 0; k < 3; ++k) v += a.m[4 * row + k] * b.m[4 * col + k]; // (a^T)[row][k] b[k][col]
            r.m[4 * col + row] = v;
        }
    return r;
}

void placeFoot(Pose& pose, int hip, V3 ankle, float footYaw, float footPitch)
{
    const int knee = hip + 1, ankleJoint = hip + 2;
    // Old leg angles are cleared first, so the result depends only on the trunk, the hip's offset
    // and the arguments.
    pose[static_cast<size_t>(hip)].rotation = {};
    pose[static_cast<size_t>(knee)].rotation = {};
    Skeleton s = solve(pose);
    const Matrix& pelvis = s.final[Pelvis];
    V3 d = ankle - s.position(hip);
    // Into the pelvis's frame (the hip has no rest rotation).
    V3 a = v3(pelvis.inverseRotateVector(f3(d)));
    // A target too far away is approached along its direction: the leg stops 0.01 short of its
    // full 29.5. The lower bound keeps the length from reaching zero.
    float reach = std::clamp(length(a), 1.0f, kThigh + kShin - 0.01f);
    a = normalize(a) * reach;
    // Law of cosines, with 0 meaning a straight leg. A reach of about 20.89 gives a cosine of 0, a
    // knee bent by 90°.
    float cosKnee = (reach * reach - kThigh * kThigh - kShin * kShin) / (2 * kThigh * kShin);
    float kneeAngle = std::acos(std::clamp(cosKnee, -1.0f, 1.0f));
    // The ankle in the y-z plane with the knee bent and the hip still unturned; negative z puts
    // the shin behind, so the knee points forward.
    float wy = -kThigh - kShin * std::cos(kneeAngle), wz = -kShin * std::sin(kneeAngle);
    float r = std::hypot(a.x, a.y);
    float vy = -r, vz = a.z;
    // The hip's x turn carries that ankle direction onto the target's, with the sideways part
    // folded into r. Both angles lie near ±180° for a hanging leg, hence the wrap: 175° - (-180°)
    // = 355° becomes -5°, a small swing forward.
    float flex = std::atan2(vz, vy) - std::atan2(wz, wy);
    if (flex > kPi) flex -= 2 * kPi;
    if (flex < -kPi) flex += 2 * kPi;
    float spread = std::atan2(a.x, -a.y);
    pose[static_cast<size_t>(hip)].rotation = {flex, 0, spread};
    pose[static_cast<size_t>(knee)].rotation = {kneeAngle, 0, 0};
    // The foot: turned and pitched in the model frame, whatever the shin does.
    pose[static_cast<size_t>(ankleJoint)].rotation = {};
    // The shin's final rotation exists only once the new hip and knee angles are in. The ankle key
    // is the wanted foot rotation seen from that shin, which cancels the leg's own turning.
    s = solve(pose);
    Matrix foot = rotationOf({0, footYaw, 0});
    foot.postMultiply(rotationOf({footPitch, 0, 0}));
    pose[static_cast<size_t>(ankleJoint)].rotation = eulerOf(relativeRotation(s.final[static_cast<size_t>(knee)], foot));
}

V3 ballCentre(const Pose& pose) { return solve(pose).toModel(WristR, kBallInHand); }

namespace {
// How deep a point of the rest frame lies inside a part turned about the body's axis:
// half widths by height, squeezed front to back by `depth` about z0. 0 outside.
struct Turned {
    std::vector<std::array<float, 2>> widths; // (half width, height), bottom to top
    float depth, z0;
};
float depthInside(const Turned& part, V3 p, float margin)
{
    const auto& w = part.widths;
    if (p.y < w.front()[1] || p.y > w.back()[1]) return 0;
    // The height check above guarantees that this search stops within the table.
    size_t i = 0;
    while (w[i + 1][1] < p.y) ++i;
    const float r = mix(w[i][0], w[i + 1][0], (p.y - w[i][1]) / (w[i + 1][1] - w[i][1])) + margin;
    const float x = p.x, z = p.z - part.z0;
    const float rho = std::hypot(x / r, z / (r * part.depth));
    // Depth is measured outwards from the axis through the point to the ellipse. With r = 8, a
    // point at x = 6, z = 0 has rho = 0.75 and depth 6 * (1 / 0.75 - 1) = 2.
    return rho >= 1 ? 0 : std::hypot(x, z) * (1 / rho - 1);
}
// Undoes the joint's posed turn and movement, so a posed point can be compared with widths given
// at rest-pose heights.
V3 inRestFrame(const Skeleton& s, int joint, V3 posed)
{
    const Matrix& m = s.final[static_cast<size_t>(joint)];
    return v3(m.inverseRotateVector(f3(posed - v3(m.translation())))) + restPosition(joint);
}
} // namespace

float elbowInBody(const Skeleton& s, int elbow)
{
    // The torso as the character turns it, with room for the elbow and a little air.
    static const Turned waist{{{6.0f, 39.0f}, {6.1f, 43.0f}, {6.5f, 47.0f}, {6.6f, 49.2f}}, 0.6f, -0.3f};
    // These widths, depth and z repeat the Waist and Chest profiles in buildCharacter without
    // their closing ends; a change to the body there has to be made here too.
    static const Turned chest{{{6.6f, 47.4f}, {7.3f, 51.0f}, {7.6f, 54.0f}, {6.6f, 56.4f}}, 0.6f, -0.3f};
    const float room = kElbowRadius + 0.8f;
    const V3 e = s.position(elbow);
    return std::max(depthInside(waist, inRestFrame(s, Spine, e), room), depthInside(chest, inRestFrame(s, Chest, e), room));
}

// The gap is negative when the point is inside a leg. Clamping t holds the nearest axis point
// between the bone's two joints, and the radius is blended at that same t.
LegPoint nearestLeg(const Skeleton& s, V3 p)
{
    struct Bone {
        int from;
        float rFrom, rTo;
    };
    LegPoint best{1e9f, {}};
    for (int hip : {HipL, HipR}) {
        for (Bone b : {Bone{hip, 3.7f, 2.7f}, Bone{hip + 1, 2.7f, 2.3f}}) {
            const V3 a = s.position(b.from), c = s.position(b.from + 1), ac = c - a;
            const float t = std::clamp(dot(p - a, ac) / dot(ac, ac), 0.0f, 1.0f);
            const V3 axis = a + ac * t;
            const float gap = length(p - axis) - mix(b.rFrom, b.rTo, t);
            if (gap < best.gap) best = {gap, axis};
        }
    }
    return best;
}

// Coordinate descent over three shoulder angles and the elbow's x angle. The pose is changed even
// when the target is out of reach, so the returned distance is what tells a caller whether the
// hand arrived.
float reach(Pose& pose, int shoulder, V3 wristPoint, V3 target)
{
    const Pose start = pose;
    const size_t sh = static_cast<size_t>(shoulder), el = sh + 1;
    float* dofs[4] = {&pose[sh].rotation.x, &pose[sh].rotation.y, &pose[sh].rotation.z, &pose[el].rotation.x};
    const float base[4] = {start[sh].rotation.x, start[sh].rotation.y, start[sh].rotation.z, start[el].rotation.x};
    auto point = [&] { return solve(pose).toModel(shoulder + 2, wristPoint); };
    auto cost = [&](float keep) {
        // Squared miss plus penalties. An elbow bent 0.1 rad the wrong way costs 100 * 0.01 = 1,
        // as much as missing by one inch, so the limits are strong pulls and not hard stops.
        V3 e = point() - target;
        float c = dot(e, e);
        for (int k = 0; k < 4; ++k) c += keep * (*dofs[k] - base[k]) * (*dofs[k] - base[k]);
        // The elbow bends one way only, and stays out of the body.
        if (*dofs[3] > 0) c += 100 * *dofs[3] * *dofs[3];
        const float inside = elbowInBody(solve(pose), shoulder + 1);
        return c + 50 * inside * inside;
    };
    // Each round starts from the last one's angles with a weaker pull towards the original ones.
    // The early rounds choose a nearby arm position; the last, with no pull, closes the remaining
    // distance.
    for (float keep : {0.5f, 0.02f, 0.0f}) {
        float step = 0.2f;
        // The cost must be taken afresh, because a different keep changes its scale.
        float best = cost(keep);
        while (step > 1e-6f) {
            bool improved = false;
            for (float* dof : dofs) {
                for (float sign : {1.0f, -1.0f}) {
                    float old = *dof;
                    *dof = old + sign * step;
                    float c = cost(keep);
                    if (c < best) {
                        best = c;
                        improved = true;
                    } else {
                        *dof = old;
                    }
                }
            }
            // The step halves only after all eight trials fail, so the search moves coarsely from
            // 0.2 rad and then settles finely.
            if (!improved) step *= 0.5f;
        }
    }
    return length(point() - target);
}

float reachWithBall(Pose& pose, V3 target) { return reach(pose, ShoulderR, kBallInHand, target); }

} // namespace bowler
