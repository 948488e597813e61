#pragma once

// Orientations and body-fixed points of the physics. As a rotation a quaternion is of
// unit length (w = cos(phi/2), xyz = sin(phi/2) * axis); as a point or direction it
// carries w = 1 and the vector in x, y, z.
//
// Angles handed in are degrees in single precision; everything else is double except
// the axis and angle given to the graphics library and the axis that clampTilt and
// reduceTilt rebuild from, which are single precision on purpose: the tuning of the
// game rests on those roundings.
struct Quaternion {
    double w = 1;
    double x = 0;
    double y = 0;
    double z = 0;
};

struct AxisAngle {
    float axisX = 1;
    float axisY = 0;
    float axisZ = 0;
    float angle = 0; // radians
};

constexpr Quaternion identity() { return Quaternion{1, 0, 0, 0}; }
constexpr Quaternion vectorQuaternion(double x, double y, double z) { return Quaternion{1, x, y, z}; }

double magnitude(const Quaternion& q);
// No guard against zero: only applied to rotations built from angles.
void normalize(Quaternion& q);
// Hamilton product a * b.
Quaternion multiply(const Quaternion& a, const Quaternion& b);
// Conjugate over the magnitude; identity for a quaternion of (almost) zero length.
Quaternion inverse(const Quaternion& q);
// About x by ax, then y by ay, then z by az (world axes), degrees.
Quaternion fromEuler(float ax, float ay, float az);
// Applies the turn after the existing orientation, about the world axes.
void rotate(Quaternion& q, float ax, float ay, float az);
// q * v * q^-1 for a vector quaternion v.
Quaternion rotateVector(const Quaternion& q, const Quaternion& v);
AxisAngle toAxisAngle(const Quaternion& q);
// Limits the turn to 90 degrees about the same axis.
void clampTilt(Quaternion& q);
// Turns back towards upright by degrees, not past it.
void reduceTilt(Quaternion& q, float degrees);
