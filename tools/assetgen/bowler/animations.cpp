#include "tools/assetgen/bowler/animations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "tools/assetgen/world/world_parts.h"

namespace bowler {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

V3 deg(float x, float y, float z) { return {radians(x), radians(y), radians(z)}; }

// Where the game stands the bowler while he fetches the ball (the ball is held 10 to
// his left of the return while it waits there, so he stands 10 to its left).
constexpr float kFetchBowlerX = 18, kFetchBowlerZ = 929;
// The renderer rests the ball 8 above the wheel's axis and 68 along the rack.
constexpr float kRackBallLift = 8, kRackBallRoll = 68;
constexpr float kBallRollingHeight = 4, kBallLiftAtRelease = 17.75f, kBallOffsetX = 10;

// The game draws the bowler turned 180° about y at (bowlerX, 0, bowlerZ).
V3 toBowlerFrame(V3 world, float bowlerX, float bowlerZ) { return {bowlerX - world.x, world.y, bowlerZ - world.z}; }

// ---- Poses as numbers ----

Pose add(const Pose& a, const Pose& b, float k)
{
    Pose r = a;
    for (size_t j = 0; j < kJointCount; ++j) {
        r[j].rotation = a[j].rotation + b[j].rotation * k;
        r[j].offset = a[j].offset + b[j].offset * k;
    }
    return r;
}
Pose difference(const Pose& a, const Pose& b) { return add(a, b, -1); }

struct Key {
    float frame;
    Pose pose;
};

// A smooth curve through the keys (cubic Hermite, slopes from the neighbours, level at
// both ends), every channel on its own.
Pose curve(const std::vector<Key>& keys, float f)
{
    if (f <= keys.front().frame) return keys.front().pose;
    if (f >= keys.back().frame) return keys.back().pose;
    size_t i = 0;
    while (keys[i + 1].frame < f) ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float h = b.frame - a.frame, t = (f - a.frame) / h;
    Pose zero{};
    auto slope = [&](size_t k) {
        if (k == 0 || k + 1 >= keys.size()) return zero;
        return add(zero, difference(keys[k + 1].pose, keys[k - 1].pose), 1 / (keys[k + 1].frame - keys[k - 1].frame));
    };
    const float t2 = t * t, t3 = t2 * t;
    Pose p = add(zero, a.pose, 2 * t3 - 3 * t2 + 1);
    p = add(p, slope(i), (t3 - 2 * t2 + t) * h);
    p = add(p, b.pose, -2 * t3 + 3 * t2);
    p = add(p, slope(i + 1), (t3 - t2) * h);
    return p;
}

// Upper body and pelvis of a key, in degrees; the neck takes part of the head's nod.
struct Body {
    V3 pelvisAt, pelvis, spine, chest, head, shoulderR;
    float elbowR;
    V3 shoulderL;
    float elbowL;
};
Pose pose(const Body& b)
{
    Pose p{};
    p[Pelvis].offset = b.pelvisAt;
    p[Pelvis].rotation = deg(b.pelvis.x, b.pelvis.y, b.pelvis.z);
    p[Spine].rotation = deg(b.spine.x, b.spine.y, b.spine.z);
    p[Chest].rotation = deg(b.chest.x, b.chest.y, b.chest.z);
    p[Neck].rotation = deg(b.head.x * 0.4f, b.head.y * 0.4f, b.head.z * 0.4f);
    p[Head].rotation = deg(b.head.x * 0.6f, b.head.y * 0.6f, b.head.z * 0.6f);
    p[ShoulderR].rotation = deg(b.shoulderR.x, b.shoulderR.y, b.shoulderR.z);
    p[ElbowR].rotation = deg(b.elbowR, 0, 0);
    p[ShoulderL].rotation = deg(b.shoulderL.x, b.shoulderL.y, b.shoulderL.z);
    p[ElbowL].rotation = deg(b.elbowL, 0, 0);
    return p;
}

// ---- Feet ----

// A foot on the floor from `land` to `lift`. `at` is where the ankle stands with the
// foot flat; its z is a distance along the approach (the bowler's frame moves on by
// `travel(f)`), unless the foot slides along with the bowler once down. `pitch` above
// 0 stands the foot on its toe (the trailing foot of the finish).
struct Plant {
    float land, lift;
    V3 at;
    float yaw = 0;
    float pitch = 0;
    bool slides = false;
};
struct FootPlan {
    int hip;
    std::vector<Plant> plants;
    float clearance = 4;
};
using Travel = std::function<float(float)>;

constexpr float kToeOff = 0.6f, kHeelStrike = -0.25f;
constexpr float kToeOffFrames = 3, kRollDownFrames = 2;

// The ankle for a flat-foot ankle position and a pitch: the foot turns about its toe
// when pitched down and about its heel when pitched up.
V3 pivotedAnkle(V3 flat, float yaw, float pitch)
{
    Matrix turn = rotationOf({0, yaw, 0});
    auto turned = [&](V3 v) {
        Vec3f r = turn.rotateVector({v.x, v.y, v.z});
        return V3{r[0], r[1], r[2]};
    };
    auto tipped = [&](V3 v) {
        return V3{v.x, v.y * std::cos(pitch) - v.z * std::sin(pitch), v.y * std::sin(pitch) + v.z * std::cos(pitch)};
    };
    if (pitch >= 0) {
        V3 toe = flat + turned({0, -kAnkleHeight, 7});
        return toe + turned(tipped({0, kAnkleHeight, -7}));
    }
    V3 heel = flat + turned({0, -kAnkleHeight, -2.6f});
    return heel + turned(tipped({0, kAnkleHeight, 2.6f}));
}

struct FootState {
    V3 flat; // in the bowler's frame
    float yaw, pitch;
};

float modelZ(const Plant& p, float f, const Travel& travel) { return p.at.z - travel(p.slides ? p.land : f); }

FootState planted(const Plant& p, const Plant* next, float f, const Travel& travel)
{
    FootState s{{p.at.x, p.at.y, modelZ(p, std::max(f, p.land), travel)}, p.yaw, p.pitch};
    if (f < p.land + kRollDownFrames && p.land > -kNever && p.pitch == 0)
        s.pitch = mix(kHeelStrike, 0, std::clamp((f - p.land) / kRollDownFrames, 0.0f, 1.0f));
    if (next && f > p.lift - kToeOffFrames && p.pitch == 0) s.pitch = kToeOff * smoothstep(p.lift - kToeOffFrames, p.lift, f);
    return s;
}

V3 ankleAt(const FootPlan& plan, float f, const Travel& travel, float& yaw, float& pitch)
{
    const auto& plants = plan.plants;
    for (size_t i = 0; i < plants.size(); ++i) {
        const Plant& p = plants[i];
        const Plant* next = i + 1 < plants.size() ? &plants[i + 1] : nullptr;
        if (f <= p.lift || !next) {
            FootState s = planted(p, next, f, travel);
            yaw = s.yaw;
            pitch = s.pitch;
            return pivotedAnkle(s.flat, s.yaw, s.pitch);
        }
        if (f < next->land) {
            // In the air: from where it left the floor to where it lands, along the floor.
            FootState from = planted(p, next, p.lift, travel);
            const float u = (f - p.lift) / (next->land - p.lift), e = smoothstep(0, 1, u);
            const float startGround = from.flat.z + travel(p.lift), endGround = next->at.z;
            V3 flat{mix(from.flat.x, next->at.x, e), mix(from.flat.y, next->at.y, u), mix(startGround, endGround, e) - travel(f)};
            if (next->slides) flat.z = mix(from.flat.z, next->at.z - travel(next->land), e);
            yaw = mix(from.yaw, next->yaw, e);
            pitch = mix(from.pitch, next->pitch > 0 ? next->pitch : kHeelStrike, u);
            V3 ankle = pivotedAnkle(flat, yaw, pitch);
            ankle.y += plan.clearance * std::sin(kPi * u) * (next->pitch > 0 ? 0.5f : 1.0f);
            return ankle;
        }
    }
    return {};
}

void placeFeet(Pose& pose, const std::vector<FootPlan>& feet, float f, const Travel& travel)
{
    for (const FootPlan& plan : feet) {
        float yaw = 0, pitch = 0;
        V3 ankle = ankleAt(plan, f, travel, yaw, pitch);
        placeFoot(pose, plan.hip, ankle, yaw, pitch);
    }
}

// ---- Building a clip ----

struct Correction {
    int frame;
    int halfWidth; // frames over which it fades in and out
    std::function<void(Pose&)> solve;
};

// Air left between the held ball and the trousers, and between the skin of the elbow
// and the shirt, measured from the ball's centre and the elbow joint.
constexpr float kBallClearance = 4.5f + 1.5f;

// The arms keep out of the body whatever the keys between the solved frames make of
// them: an elbow sunk into the waist turns out about the line from shoulder to hand
// (the hand stays where it is), and a held ball that would brush a leg swings out
// past it.
void keepClear(Pose& pose, bool holdsBall)
{
    const V3 palm{0, -2.5f, 1.0f};
    for (int shoulder : {ShoulderL, ShoulderR}) {
        const Skeleton s = solve(pose);
        if (elbowInBody(s, shoulder + 1) > 0) reach(pose, shoulder, palm, s.toModel(shoulder + 2, palm));
    }
    if (!holdsBall) return;
    // Out to the side in the plane of the body: a twist would swing the ball across.
    for (int degree = 0; degree < 40 && nearestLeg(solve(pose), ballCentre(pose)).gap < kBallClearance; ++degree)
        pose[ShoulderR].rotation.z -= radians(1);
}

Clip makeClip(float fps, int frames, const std::vector<Key>& keys, const std::vector<FootPlan>& feet,
    const Travel& travel, const std::vector<Correction>& corrections, int ballFrom = -1, int ballTo = -1)
{
    Clip clip;
    clip.fps = fps;
    clip.frames = frames;
    auto raw = [&](int f) {
        Pose p = curve(keys, static_cast<float>(f));
        placeFeet(p, feet, static_cast<float>(f), travel);
        return p;
    };
    for (int f = 0; f <= frames; ++f) clip.poses.push_back(raw(f));
    // Reaching for exact points: solved at their frame, eased into the frames around.
    for (const Correction& c : corrections) {
        Pose exact = clip.poses[static_cast<size_t>(c.frame)];
        c.solve(exact);
        Pose delta = difference(exact, clip.poses[static_cast<size_t>(c.frame)]);
        for (int f = std::max(0, c.frame - c.halfWidth); f <= std::min(frames, c.frame + c.halfWidth); ++f) {
            float w = 0.5f * (1 + std::cos(kPi * static_cast<float>(f - c.frame) / static_cast<float>(c.halfWidth)));
            clip.poses[static_cast<size_t>(f)] = add(clip.poses[static_cast<size_t>(f)], delta, w);
        }
        clip.poses[static_cast<size_t>(c.frame)] = exact;
    }
    for (int f = 0; f <= frames; ++f) {
        const bool exact = std::any_of(corrections.begin(), corrections.end(), [&](const Correction& c) { return c.frame == f; });
        if (!exact) keepClear(clip.poses[static_cast<size_t>(f)], f >= ballFrom && f <= ballTo);
    }
    // Keys are interpolated angle by angle: no channel may jump by a turn between frames.
    for (size_t f = 1; f < clip.poses.size(); ++f) {
        for (size_t j = 0; j < kJointCount; ++j) {
            float* now[3] = {&clip.poses[f][j].rotation.x, &clip.poses[f][j].rotation.y, &clip.poses[f][j].rotation.z};
            const V3& before = clip.poses[f - 1][j].rotation;
            const float prev[3] = {before.x, before.y, before.z};
            for (int k = 0; k < 3; ++k) {
                while (*now[k] - prev[k] > kPi) *now[k] -= 2 * kPi;
                while (*now[k] - prev[k] < -kPi) *now[k] += 2 * kPi;
            }
        }
    }
    return clip;
}

Travel standingStill() { return [](float) { return 0.0f; }; }

// ---- The stance with the ball, shared by the end of the fetch and the approach ----

const Plant kStanceLeft{-kNever, kNever, {3.6f, kAnkleHeight, 1.5f}, 0.06f};
const Plant kStanceRight{-kNever, kNever, {-3.6f, kAnkleHeight, -1.5f}, -0.06f};
const V3 kStanceBall{-5.0f, 41.0f, 10.5f};
const V3 kLeftPalm{0, -3.0f, 0.9f};

Pose stanceBody()
{
    Pose p = pose({{0, -1.5f, 0}, {0, 0, 0}, {8, 0, 0}, {4, 0, 0}, {-7, 0, 0}, {-25, 0, 5}, -95, {-30, 0, -25}, -90});
    reachWithBall(p, kStanceBall);
    reach(p, ShoulderL, kLeftPalm, kStanceBall + V3{3.9f, -1.2f, 0.4f});
    return p;
}

// ---- The approach ----

// How far the game carries the bowler by frame f of the approach: the run-up speeds by
// frame, one physics step every 4 ms at the normal rate.
Travel approachTravel()
{
    auto table = std::make_shared<std::vector<std::array<float, 2>>>();
    float speed = 0, travelled = 0;
    const float s = 4;
    for (int step = 0; step < 1000; ++step) {
        float f = static_cast<float>(step) * 4.0f / 1000.0f * kApproachFps;
        int frame = static_cast<int>(f);
        table->push_back({f, travelled});
        if (frame < 10) {
            if (speed < 0.025f * s) speed += 0.001f * s;
        } else if (frame < 20) {
            if (speed < 0.075f * s) speed += 0.005f * s;
        } else if (frame < 30) {
            if (speed < 0.1f * s) speed += 0.005f * s;
        } else if (frame < kReleaseFrame) {
            if (speed < 0.125f * s) speed += 0.01f * s;
        } else {
            speed = std::max(0.0f, speed - 0.01f * s);
        }
        travelled += speed;
    }
    return [table](float f) {
        const auto& t = *table;
        if (f <= 0) return 0.0f;
        for (size_t i = 1; i < t.size(); ++i)
            if (t[i][0] >= f) return mix(t[i - 1][1], t[i][1], (f - t[i - 1][0]) / (t[i][0] - t[i - 1][0]));
        return t.back()[1];
    };
}

constexpr int kApproachFrames = 64;

std::vector<FootPlan> approachFeet(const Travel& d)
{
    FootPlan left{HipL, {}, 4};
    left.plants = {kStanceLeft, {6, 20, {3.0f, kAnkleHeight, d(6) + 7}, 0.04f},
        {26, 35, {2.4f, kAnkleHeight, d(26) + 11}, 0.04f}, {43, kNever, {1.0f, kAnkleHeight, d(43) + 2}, 0.02f, 0, true}};
    left.plants[0].lift = 3; // its heel rises from frame 0, so frame 0 is still the stance
    FootPlan right{HipR, {}, 4};
    right.plants = {kStanceRight, {18, 28, {-3.0f, kAnkleHeight, d(18) + 10}, -0.04f},
        {36, 40, {-2.4f, kAnkleHeight, d(36) + 9}, -0.04f},
        {46, kNever, {5.0f, kAnkleHeight, d(46) - 28}, 0.15f, 1.0f, true}};
    right.plants[0].lift = 8;
    return {left, right};
}

std::vector<Key> approachKeys()
{
    const Pose stance = stanceBody();
    std::vector<Key> keys{{0, stance}};
    auto key = [&](float f, const Body& b) { keys.push_back({f, pose(b)}); };
    key(6, {{0.5f, -3, 0}, {0, 3, 0}, {9, 0, 0}, {4, 0, 0}, {-8, 0, 0}, {-40, 0, 6}, -80, {-38, 0, -22}, -80});
    key(12, {{0.8f, -2.5f, 0.3f}, {2, 2, 0}, {10, -3, 0}, {5, 0, 0}, {-9, 0, 0}, {-62, 0, 4}, -30, {-45, 0, 10}, -40});
    key(18, {{-0.5f, -4, -0.5f}, {3, -4, 0}, {14, 0, 0}, {5, 0, 0}, {-12, 0, 0}, {-28, 0, 2}, -10, {-25, 0, 35}, -25});
    key(22, {{-0.6f, -3, -1}, {3, -4, 0}, {16, -4, 0}, {6, -4, 0}, {-14, 0, 0}, {0, 0, 0}, -6, {-20, 0, 45}, -20});
    key(26, {{0.5f, -4.5f, -2}, {4, 4, 2}, {19, -6, 0}, {7, -6, 0}, {-16, 0, 0}, {35, 0, -2}, -5, {-18, 0, 50}, -18});
    key(31, {{0.5f, -3.5f, -3.5f}, {4, 6, 0}, {23, -8, 0}, {8, -8, 0}, {-20, 0, 0}, {62, 4, -4}, -4, {-15, 0, 55}, -15});
    key(35, {{-0.5f, -5, -5.5f}, {5, 6, 0}, {26, -8, 0}, {9, -8, 0}, {-22, 0, 0}, {72, 4, -4}, -4, {-18, 0, 58}, -15});
    key(39, {{0, -6.5f, -7}, {6, -4, 0}, {30, -4, 0}, {10, -2, 0}, {-26, 0, 0}, {35, 0, -2}, -4, {-20, 0, 62}, -15});
    key(44, {{0.8f, -9, -9}, {8, -2, -3}, {34, 0, 0}, {10, 2, 0}, {-30, 0, 0}, {-12, 0, -4}, -6, {-22, 0, 65}, -15});
    key(48, {{1, -9.5f, -10}, {8, 0, -3}, {32, 3, 0}, {8, 4, 0}, {-28, 0, 0}, {-70, 0, -5}, -10, {-22, 0, 65}, -15});
    key(54, {{1, -9.2f, -10.5f}, {7, 2, -3}, {28, 4, 0}, {6, 4, 0}, {-25, 0, 0}, {-140, -5, -8}, -45, {-20, 0, 60}, -18});
    key(kApproachFrames, {{1, -9.2f, -10.5f}, {7, 2, -3}, {28, 4, 0}, {6, 4, 0}, {-25, 0, 0}, {-140, -5, -8}, -45, {-20, 0, 60}, -18});
    return keys;
}

// The finish the reactions start from: the last frame of the approach.
Pose finishPose() { return approachClip().poses.back(); }

std::vector<Plant> finishPlants(int hip)
{
    const Travel d = approachTravel();
    const FootPlan plan = approachFeet(d)[hip == HipL ? 0 : 1];
    Plant last = plan.plants.back();
    last.at.z = modelZ(last, last.land, d); // fixed in the bowler's frame from now on
    last.land = -kNever;
    last.slides = false;
    return {last};
}

} // namespace

V3 releasePoint()
{
    // bowlerX and bowlerZ cancel out: the ball is taken over beside the bowler.
    return toBowlerFrame({kBallOffsetX, kBallRollingHeight + kBallLiftAtRelease, 0}, 0, 0);
}

V3 pickUpPoint()
{
    V3 rest = world::kBallReturnOrigin + world::kWheelAxis + V3{0, kRackBallLift, kRackBallRoll};
    return toBowlerFrame(rest, kFetchBowlerX, kFetchBowlerZ);
}

Clip approachClip()
{
    const Travel d = approachTravel();
    Correction release{kReleaseFrame, 6, [](Pose& p) { reachWithBall(p, releasePoint()); }};
    return makeClip(kApproachFps, kApproachFrames, approachKeys(), approachFeet(d), d, {release}, 0, kReleaseFrame);
}

Clip fetchClip()
{
    std::vector<Key> keys;
    auto key = [&](float f, const Body& b) { keys.push_back({f, pose(b)}); };
    key(0, {{0, -0.8f, 0}, {0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {-2, 0, 0}, {3, 0, -6}, -12, {3, 0, 6}, -12});
    key(5, {{-3.5f, -3, -1}, {5, -20, 0}, {15, -30, 0}, {5, -8, 0}, {-5, -10, 0}, {-30, 0, -15}, -20, {-10, 0, 15}, -25});
    key(10, {{-5.5f, -8, -1.5f}, {10, -30, 0}, {34, -50, 4}, {14, -14, 0}, {-15, -5, 0}, {-55, 0, -20}, -10, {-30, 0, 10}, -40});
    key(14, {{-4.5f, -4.5f, -1.5f}, {6, -25, 0}, {18, -37, 0}, {8, -8, 0}, {-8, 0, 0}, {-45, 0, -5}, -60, {-25, 0, 0}, -50});
    key(20, {{-2.5f, -2.5f, -0.8f}, {3, -14, 0}, {12, -20, 0}, {5, -4, 0}, {-6, 0, 0}, {-30, 0, 0}, -90, {-30, 0, -15}, -80});
    key(25, {{-0.8f, -1.6f, -0.2f}, {0, -8, 0}, {9, -2, 0}, {4, 0, 0}, {-7, 0, 0}, {-25, 0, 5}, -95, {-30, 0, -22}, -88});
    keys.push_back({kFetchEndFrame, stanceBody()});
    FootPlan left{HipL, {}, 2.5f};
    left.plants = {kStanceLeft, {6, 20, {3.2f, kAnkleHeight, 2.0f}, -0.5f}, kStanceLeft};
    left.plants[0].lift = 3;
    left.plants[2].land = 25;
    FootPlan right{HipR, {}, 3};
    right.plants = {kStanceRight, {5, 18, {-7.5f, kAnkleHeight, 5.5f}, -0.5f}, kStanceRight};
    right.plants[0].lift = 1;
    right.plants[2].land = 24;
    Correction pickUp{kPickUpFrame, 4, [](Pose& p) { reachWithBall(p, pickUpPoint()); }};
    return makeClip(kFetchFps, kFetchEndFrame, keys, {left, right}, standingStill(), {pickUp}, kPickUpFrame, kFetchEndFrame);
}

Clip cheerClip()
{
    std::vector<Key> keys{{0, finishPose()}};
    auto key = [&](float f, const Body& b) { keys.push_back({f, pose(b)}); };
    key(8, {{-2.8f, -4, -1}, {4, 0, 0}, {15, 0, 0}, {5, 0, 0}, {-8, 0, 0}, {-40, 0, -10}, -60, {-10, 0, 30}, -40});
    key(14, {{-2.8f, -6, -1.5f}, {6, 0, 0}, {18, 0, 0}, {6, 0, 0}, {-10, 0, 0}, {-60, 0, -25}, -100, {-60, 0, 25}, -100});
    key(kCheerPeakFrame, {{-2.8f, 2.5f, -0.5f}, {-3, 0, 0}, {-4, 0, 0}, {-6, 0, 0}, {-12, 0, 0}, {-165, 0, 24}, -12, {-165, 0, -24}, -12});
    key(24, {{-2.8f, -5, -1.5f}, {5, 0, 0}, {12, 0, 0}, {4, 0, 0}, {-6, 0, 0}, {-150, 0, 22}, -30, {-140, 0, -20}, -40});
    key(30, {{-2.8f, -2.5f, -1}, {2, 0, 0}, {14, 0, 0}, {6, 10, 0}, {-8, 0, 0}, {-55, 0, -12}, -135, {-20, 0, 25}, -50});
    key(34, {{-2.8f, -2.2f, -1}, {2, 0, 0}, {12, 0, 0}, {6, 8, 0}, {-8, 0, 0}, {-85, 0, -10}, -100, {-18, 0, 25}, -50});
    key(37, {{-2.8f, -2.5f, -1}, {2, 0, 0}, {14, 0, 0}, {6, 10, 0}, {-8, 0, 0}, {-50, 0, -12}, -138, {-20, 0, 25}, -50});
    key(40, {{-2.8f, -2, -1}, {2, 0, 0}, {12, 0, 0}, {6, 10, 0}, {-8, 0, 0}, {-50, 0, -12}, -138, {-18, 0, 22}, -45});
    const Plant left = finishPlants(HipL)[0], right = finishPlants(HipR)[0];
    FootPlan l{HipL, {left, left}, 3.5f};
    l.plants[0].lift = 16;
    l.plants[1].land = 22;
    Plant together{8, 16, {left.at.x - 7.5f, kAnkleHeight, left.at.z - 1}, -0.08f};
    FootPlan r{HipR, {right, together, together}, 3.5f};
    r.plants[0].lift = 2;
    r.plants[2].land = 22;
    r.plants[2].lift = kNever;
    return makeClip(kReactionFps, 40, keys, {l, r}, standingStill(), {});
}

Clip slumpClip()
{
    std::vector<Key> keys{{0, finishPose()}};
    auto key = [&](float f, const Body& b) { keys.push_back({f, pose(b)}); };
    key(6, {{-2.5f, -6, -4}, {8, 0, 0}, {30, 0, 0}, {8, 0, 0}, {-10, 0, 0}, {-60, 0, -10}, -40, {-20, 0, 30}, -30});
    key(kSlumpFrame, {{-2.5f, -8, -2.5f}, {12, 0, 0}, {38, 0, 0}, {12, 0, 0}, {25, 0, 0}, {-38, 0, 6}, -18, {-38, 0, -6}, -18});
    key(18, {{-2.5f, -3, -1}, {4, 0, 0}, {14, 0, 0}, {6, 0, 0}, {12, 0, 0}, {-140, 0, 30}, -128, {-140, 0, -30}, -128});
    key(24, {{-2.5f, -1.5f, -0.8f}, {0, 0, 0}, {8, 0, 0}, {5, 0, 0}, {15, 18, 0}, {4, 0, -10}, -15, {4, 0, 10}, -15});
    key(28, {{-2.5f, -1.5f, -0.8f}, {0, 0, 0}, {8, 0, 0}, {5, 0, 0}, {15, -18, 0}, {4, 0, -9}, -15, {4, 0, 9}, -15});
    key(32, {{-2.5f, -1.5f, -0.8f}, {0, 0, 0}, {8, 0, 0}, {5, 0, 0}, {16, 14, 0}, {4, 0, -9}, -15, {4, 0, 9}, -15});
    key(36, {{-2.5f, -1.8f, -0.8f}, {0, 0, 0}, {9, 0, 0}, {6, 0, 0}, {20, 0, 0}, {4, 0, -8}, -15, {4, 0, 8}, -15});
    const Plant left = finishPlants(HipL)[0], right = finishPlants(HipR)[0];
    FootPlan l{HipL, {left}, 3};
    Plant beside{8, kNever, {left.at.x - 7.0f, kAnkleHeight, left.at.z - 1.5f}, -0.1f};
    FootPlan r{HipR, {right, beside}, 3};
    r.plants[0].lift = 2;
    return makeClip(kReactionFps, 36, keys, {l, r}, standingStill(), {});
}

} // namespace bowler
