#pragma once
#include <array>
#include <cstdint>

#include "base/random.h"
#include "physics/quaternion.h"

// The lane's frame: x across (+x is the bowler's right), y up, z along the lane with
// the ball travelling towards smaller z. One unit is one inch; the lane surface is
// y = 0. Every threshold the ball and pin motion test lives here.
namespace lane {
inline constexpr float kBallRestX = 10;
inline constexpr float kBallRestZ = 929;     // z never exceeds it
inline constexpr float kHeldBallMinZ = 877;  // an unreleased ball stays behind it
inline constexpr float kFoulLine = 741;
inline constexpr float kShotLine = 200;      // the pins record is taken here
inline constexpr float kEdgeX = 21;          // ball centre limit, gutter entry
inline constexpr float kDeckWallX = 30;      // pin side walls
inline constexpr float kDeckWallRestX = 29.75f;
inline constexpr float kDeckFrontZ = 5;      // pins in front of it slow faster
inline constexpr float kPitEdgeZ = -40.5f;
inline constexpr float kBallPitZ = -39;
inline constexpr float kBackWallZ = -64;
inline constexpr float kBallRadius = 4;
inline constexpr float kBallLiftAtRelease = 17.75f;
inline constexpr float kStandingTilt = 7.5f; // degrees; a pin tilted this far is down
inline constexpr float kPinDeckY = 7.5f;     // centre height of a pin standing on the deck
} // namespace lane

// A pin is four spheres on its axis, measured from its base point.
inline constexpr std::array<float, 4> kPinSphereHeights{2.5f, 6.25f, 10.5f, 13.7f};
inline constexpr std::array<float, 4> kPinSphereRadii{2.5f, 2.5f, 1.5f, 1.5f};

struct RackSpot {
    float x;
    float z;
};
// Index i is pin number i + 1: the head pin, then each row from the left (-x).
inline constexpr std::array<RackSpot, 10> kRackPositions{{
    {0, -2}, {-6, -10}, {6, -10}, {-12, -18}, {0, -18}, {12, -18}, {-18, -26}, {-6, -26}, {6, -26}, {18, -26},
}};

// Pin::pitState: on the deck (or the pinsetter), dropping into the pit, gone.
enum PitState : int16_t { PinOnDeck = 0, PinDroppingIntoPit = 1, PinGone = 2 };

struct Pin {
    float x = 0;         // base point across the lane
    float z = 0;         // base point along the lane
    float y = 7.5f;      // centre height: 7.5 on the deck, higher in the pinsetter
    float velocityX = 0; // per physics step
    float velocityZ = 0;
    int16_t pitState = PinOnDeck; // a PitState
    int16_t edgeTilt = 0; // 1: base sphere over the pit edge, 2: base and belly
    float pitFallSpeed = 0;
    int16_t turnAngle = 0; // whole degrees about the vertical, drawn only
    int16_t inPlay = 0;    // only pins in play are drawn, struck and counted
    float pitDrop = 0;     // how far (negative) the pin has dropped into the pit
    float tiltX = 0;       // degrees, -90..90: + turns the head towards +z
    float tiltZ = 0;       // degrees, -90..90: + turns the head towards -x
    float tiltRateX = 0;   // degrees per step
    float tiltRateZ = 0;
    float lyingLift = 0; // raise of the axis as the pin tips, 2.5 lying flat
    std::array<int16_t, 10> clinkTimers{}; // steps since this pin clinked with pin j
    int16_t ballHitTimer = 0;              // 0: the ball-hit sound may play
    Quaternion orientation;
    // Sphere centres relative to the base point, turned by the tilt (w = 1).
    std::array<Quaternion, 4> sphereCentres{};
};

struct GutterStep {
    double lateral = 0; // outwards offset is the negative of this for the right gutter
    double height = 0;
};

// BallState::ballReturnProgress, the ball's way back once it reaches the pit: on the
// lane (or in a gutter) before it, dropping into the pit, carried to the side, lifted,
// carried back and lowered, and done, when the next delivery may be prepared.
enum BallReturnProgress : int16_t {
    BallOnLane = 0,
    BallIntoPit = 1,
    BallToSide = 2,
    BallLifting = 3,
    BallLowering = 4,
    BallReturned = 5,
};

struct BallState {
    float ballX = lane::kBallRestX;
    float ballZ = lane::kBallRestZ;
    float ballY = lane::kBallRadius;
    float ballLift = lane::kBallLiftAtRelease; // above the rolling height while it drops
    int16_t ballReturnProgress = BallOnLane; // a BallReturnProgress
    int16_t ballPresent = 0;        // the ball hits pins only while this is 1
    float ballDropSpeed = 0;
    Quaternion ballOrientation;
    float ballLateralVelocity = 0; // + moves the ball towards -x (x -= 0.25 * this)
    float ballForwardSpeed = 0;    // + moves it down the lane (z -= 0.25 * this)
    float ballSideSpin = 0;        // + hooks towards -x
    float ballForwardSpin = 0;
    int16_t gutterSide = 0; // 0 lane, 1 right (+x), 2 left (-x)
    int16_t ballReleased = 0;
    int16_t ballAtBackWall = 0;
    float gutterPosition = 0; // 0..89, truncated it indexes the gutter path
};

// Per-millisecond factors raised to the tick step by repeated multiplication.
constexpr float tickPower(float perMillisecond, int tickStep)
{
    float product = 1.0f;
    for (int i = 0; i < tickStep; ++i) product *= perMillisecond;
    return product;
}

struct PhysicsConstants {
    float tiltGrowthFactor = 1.024f; // a tipping pin falls 2.4 % faster each step
    float pinDamping = tickPower(0.995f, 4);
    float pinLaneDamping = tickPower(0.9955f, 4);
};

struct LaneState {
    BallState ball;
    std::array<Pin, 10> pins{};
    std::array<GutterStep, 90> gutterPath{};
    PhysicsConstants constants;
};

// Sets the pin-physics factors of the start-up: per-millisecond rates raised to the
// tick step by repeated multiplication.
void initPhysicsConstants(LaneState& lane, int tickStep);

// Puts all ten pins on their spots at the given centre height. A fresh rack (asked
// for, or all ten down) stands every pin with a new turn; otherwise the pins that were
// down stay out of play and the standing ones go back upright onto their own spots.
// A fresh rack's pins are each turned by a draw from the generator.
void placePins(LaneState& lane, RandomGenerator& random, float height, int16_t freshRack);
// Sphere centres from each pin's orientation and lying lift.
void updateSphereCentres(LaneState& lane);
void updateSphereCentres(Pin& pin);
// In play and tilted less than 7.5 degrees both ways.
bool isStanding(const Pin& pin);
int16_t countPinsDown(const LaneState& lane);
// The ball centre's path over the lane edge into a gutter: a quarter circle of
// radius 4 that sinks a little as it goes.
void buildGutterPath(LaneState& lane);
// The ball back at rest behind the foul line, present and not yet released.
void resetBall(BallState& ball);
