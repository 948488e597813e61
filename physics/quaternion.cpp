/*
 * Builds unit quaternions from angles in degrees, chains them by multiplication and uses them to
 * turn points. The two tilt functions take a quaternion apart into axis and angle, change the
 * angle alone and rebuild it, which also restores unit length after repeated rotate calls.
 */
#include "physics/quaternion.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kZeroBound = 1e-12;
constexpr float kHalfDegreeInRadians = 0.008726646f; // pi / 360
constexpr float kDegreeInRadians = 0.017453292f;    // pi / 180
constexpr float kQuarterTurn = 1.5707964f;          // pi / 2
constexpr float kZeroAxisLength = 9.99999996e-13f;

// Rounding can push w of a unit quaternion just past 1; acos would then give NaN.
double turnAngle(double w) { return 2.0 * std::acos(std::clamp(w, -1.0, 1.0)); }

// Only the axis is kept in single precision; the angle stays double.
struct TiltAxis {
    float x = 1, y = 0, z = 0;
    double angle = 0;
};

TiltAxis tiltAxisOf(const Quaternion& q)
{
    const double s = q.x * q.x + q.y * q.y + q.z * q.z;
    // The sum is the squared sine of half the turn, so turns below about 2e-6 radians come back as
    // the default x axis with angle 0, which avoids dividing by almost nothing.
    if (s < kZeroBound) return {};
    const float k = static_cast<float>(1.0 / std::sqrt(s));
    return {static_cast<float>(q.x * k), static_cast<float>(q.y * k), static_cast<float>(q.z * k), turnAngle(q.w)};
}

Quaternion fromTiltAxis(const TiltAxis& t)
{
    double n = static_cast<double>(t.x) * t.x + static_cast<double>(t.y) * t.y + static_cast<double>(t.z) * t.z;
    if (n == 0) n = kZeroAxisLength;
    const double half = t.angle / 2.0;
    // Rounding to float leaves the axis slightly off unit length; dividing by its own length makes
    // the result a unit quaternion again.
    const double f = std::sin(half) / std::sqrt(n);
    return {std::cos(half), t.x * f, t.y * f, t.z * f};
}
} // namespace

double magnitude(const Quaternion& q) { return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z); }

void normalize(Quaternion& q)
{
    const double m = magnitude(q);
    q.w /= m;
    q.x /= m;
    q.y /= m;
    q.z /= m;
}

Quaternion multiply(const Quaternion& a, const Quaternion& b)
{
    return {
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
    };
}

// Undoes q only if q has unit length, because it divides by the magnitude and not by its square.
Quaternion inverse(const Quaternion& q)
{
    const double m = magnitude(q);
    if (std::fabs(m) < kZeroBound) return identity();
    return {q.w / m, -q.x / m, -q.y / m, -q.z / m};
}

Quaternion fromEuler(float ax, float ay, float az)
{
    // The angles and the constant are single precision, their products double.
    const double hx = static_cast<double>(ax) * kHalfDegreeInRadians;
    const double hy = static_cast<double>(ay) * kHalfDegreeInRadians;
    const double hz = static_cast<double>(az) * kHalfDegreeInRadians;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // Half angles go in: ax = 90 alone gives w = x = 0.7071, which turns the up axis towards +z.
    Quaternion q{
        cx * cy * cz + sx * sy * sz,
        sx * cy * cz - cx * sy * sz,
        cx * sy * cz + sx * cy * sz,
        cx * cy * sz - sx * sy * cz,
    };
    normalize(q);
    return q;
}

void rotate(Quaternion& q, float ax, float ay, float az) { q = multiply(fromEuler(ax, ay, az), q); }

// With a unit q the w = 1 of v passes through unchanged, so the result is again a point in the
// same form.
Quaternion rotateVector(const Quaternion& q, const Quaternion& v) { return multiply(multiply(q, v), inverse(q)); }

AxisAngle toAxisAngle(const Quaternion& q)
{
    const double s = q.x * q.x + q.y * q.y + q.z * q.z;
    if (s < kZeroBound) return {};
    // k stays double here, while tiltAxisOf rounds it to float before multiplying; sharing one
    // helper would change the last bits of the results.
    const double k = 1.0 / std::sqrt(s);
    return {static_cast<float>(q.x * k), static_cast<float>(q.y * k), static_cast<float>(q.z * k),
            static_cast<float>(turnAngle(q.w))};
}

void clampTilt(Quaternion& q)
{
    // Upright stays exactly upright; spares the trigonometry for pins at rest.
    if (q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0) return;
    TiltAxis t = tiltAxisOf(q);
    // A turn of 100 degrees about x comes back as 90 about x. Smaller turns keep their angle but
    // still pass through the float axis.
    if (t.angle > kQuarterTurn) t.angle = kQuarterTurn;
    q = fromTiltAxis(t);
}

void reduceTilt(Quaternion& q, float degrees)
{
    TiltAxis t = tiltAxisOf(q);
    t.angle = t.angle - static_cast<double>(degrees) * kDegreeInRadians;
    // Taking 0.2 degrees from a tilt of 0.1 would tip it to the other side; at angle 0 the rebuild
    // gives exactly upright, which clampTilt then leaves alone.
    if (t.angle < 0) t.angle = 0;
    q = fromTiltAxis(t);
}
