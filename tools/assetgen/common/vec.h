/*
 * Plain value arithmetic on vectors and scalars, inline so that many sources can include it.
 */
#pragma once
#include <cmath>

// Small float vectors for building meshes and painting textures.
struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 operator*(float k, V3 a) { return a * k; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: +x cross +y gives +z, so swapping the arguments flips a normal.
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
// A zero vector becomes +y instead of dividing by zero, so the result has unit length even for a
// degenerate input.
inline V3 normalize(V3 a)
{
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

inline constexpr float kPi = 3.14159265f;
inline float radians(float degrees) { return degrees * (kPi / 180.0f); }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
// The two edges must differ, as their difference is the divisor; with e0 above e1 the ramp falls
// instead of rising.
inline float smoothstep(float e0, float e1, float v)
{
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
