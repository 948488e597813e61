#pragma once
#include <array>
#include <string>

#include "tools/assetgen/common/image.h"
#include "tools/assetgen/common/mesh_builder.h"
#include "tools/assetgen/common/output.h"

// The world's models, each in the frame the renderer draws it in. Units are inches:
// x across the lane (+x the bowler's right), y up, z towards the bowler.
namespace world {

// Where the game's lane geometry puts things.
inline constexpr float kFoulLineZ = 741;
inline constexpr float kLaneHalfWidth = 21;   // the ball centre leaves the lane here
inline constexpr float kDeckWallX = 30;       // kickbacks; the gutters end there too
inline constexpr float kPitEdgeZ = -40.5f;
inline constexpr float kBackWallZ = -64;
inline constexpr float kLaneSpacing = 132;
inline constexpr float kBallRadius = 4;
// The ball's sphere, on the return and in the bowler's hand alike.
inline constexpr int kBallSegments = 36, kBallRings = 18;
void ballSphere(MeshBuilder& mesh, float radius, int segments, int rings);
// The gutter channel: a circle through both lips, deep enough for the ball's path.
inline constexpr float kGutterCentreX = 25.5f;
inline constexpr float kGutterCentreY = -0.118f; // in the lane model, which is drawn 0.25 lower
inline constexpr float kGutterRadius = 4.502f;
// The lane model is drawn 0.25 below the world's y = 0, so pieces that must meet
// models drawn without that shift (the ball-return lights) are raised by it.
inline constexpr float kLaneDrawDrop = 0.25f;
// Origin of the ball-return frame in the lane (where the lights are drawn).
inline constexpr V3 kBallReturnOrigin{34.6f, 0, 859};
// The wheel axis in the ball-return frame.
inline constexpr V3 kWheelAxis{0, 10.75f, 7.5f};

// Spots of the rack, pin 1 (the head pin) first.
inline constexpr std::array<std::array<float, 2>, 10> kRack{{{0, -2}, {-6, -10}, {6, -10}, {-12, -18}, {0, -18},
    {12, -18}, {-18, -26}, {-6, -26}, {6, -26}, {18, -26}}};

using Colour3 = std::array<float, 3>;
inline Colour3 c3(Rgb c) { return {c.r, c.g, c.b}; }

// A textured, lit surface.
Surface textured(const std::string& name, const std::string& texture, float diffuse = 0.9f, float ambient = 0.7f,
    float specular = 0, float shininess = 0);
// Colour only, lit.
Surface coloured(const std::string& name, Rgb colour, float specular = 0, float shininess = 0);
// Lit by its own light only: the picture (or colour) shows exactly, whatever the lamps do.
Surface glowing(const std::string& name, const std::string& texture, Rgb colour = {1, 1, 1});
// A masked decal: mask black where the object is, colour added on top.
Surface masked(const std::string& name, const std::string& texture, const std::string& mask);
// A flat dark shadow colour, independent of the lamps.
Surface shadow(const std::string& name, Rgb colour);

void writeLane(DataWriter& out);
void writeHouseWalls(DataWriter& out);
void writePins(DataWriter& out);
void writeMachinery(DataWriter& out);
void writeBalls(DataWriter& out);
void writeAimingAids(DataWriter& out);

// The ball return's hood, light panel, rack and end stop, in the ball-return frame.
void addBallReturnHousing(MeshBuilder& mesh, int shell, int inside, int metal, int panel);
// Where light d (0-9) sits on the panel, and the panel's facing.
V3 redLightCentre(int pin);
inline constexpr float kPanelTiltDegrees = -67.38f; // rotates +z onto the panel's normal

} // namespace world
