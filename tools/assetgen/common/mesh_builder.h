#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "models/ms3d_format.h"
#include "tools/assetgen/common/vec.h"

// One corner of a triangle: position, normal and texture coordinates (t = 0 at the
// top of the picture, as the file stores it).
struct Corner {
    V3 p;
    V3 n;
    float s = 0, t = 0;
};

// An affine transform: rows of a 3 x 4 matrix.
struct Affine {
    std::array<float, 12> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    static Affine translation(V3 v);
    static Affine scaling(V3 v);
    static Affine rotationX(float degrees);
    static Affine rotationY(float degrees);
    static Affine rotationZ(float degrees);
    // this x other: `other` applies first.
    Affine operator*(const Affine& other) const;
    V3 point(V3 p) const;
    V3 normal(V3 n) const; // by the inverse transpose, renormalised
    float determinant() const;
};

// Surface colours of a material; emissive lights it without the lamps.
struct Surface {
    std::string name;
    std::string texture;
    std::string alphaMap;
    std::array<float, 3> diffuse{0.8f, 0.8f, 0.8f};
    std::array<float, 3> ambient{0.6f, 0.6f, 0.6f};
    std::array<float, 3> specular{0, 0, 0};
    std::array<float, 3> emissive{0, 0, 0};
    float shininess = 0;
    float alpha = 1;
};

// Builds a model group by group. Geometry passes through the current transform;
// triangles wind counter-clockwise seen from the side their normals face, because the
// game culls back faces.
class MeshBuilder {
public:
    int material(const Surface& surface);
    // Later triangles go to this group (a new one each call).
    void group(const std::string& name, int materialIndex);

    void triangle(Corner a, Corner b, Corner c);
    // a, b, c, d counter-clockwise.
    void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d);
    // The parallelogram origin + [0,1]u + [0,1]v facing cross(u, v), split into a grid;
    // s runs s0..s1 along u and t runs t0..t1 along v.
    void rect(V3 origin, V3 u, V3 v, float s0, float t0, float s1, float t1, int cellsU = 1, int cellsV = 1);
    // Axis-aligned box with outward faces; textures map `texelsPerUnit` (0: each face 0..1).
    void box(V3 lo, V3 hi, float texelsPerUnit = 0, bool bottom = true);
    // A flat disc in the xz plane at height y facing up (or down), texture mapped
    // planar over [centre - radius, centre + radius].
    void disc(V3 centre, float radius, int segments, bool facingUp = true);
    // The same disc in the xy plane facing +z.
    void discFront(V3 centre, float radius, int segments);
    // Surface of revolution about the y axis through profile points (radius, height),
    // listed bottom to top; s wraps once around, t runs from tBottom to tTop by height.
    // Closed ends where a radius is 0. Normals follow the profile's slope.
    void lathe(const std::vector<std::array<float, 2>>& profile, int segments, float tBottom = 1, float tTop = 0,
        float sRepeat = 1);
    // Tube along y from y0 to y1 facing outwards, with optional caps.
    void cylinder(float radius, float y0, float y1, int segments, bool capTop, bool capBottom, float sRepeat = 1);
    // UV sphere: s is longitude (0 at +z, increasing towards +x), t latitude (0 at the top).
    void sphere(float radius, int segments, int rings);
    // Repeats every triangle of the current group facing the other way (shadows seen flattened).
    void doubleSideCurrentGroup();

    void push(const Affine& transform); // composes onto the current transform
    void pop();

    // A joint with its keys; later vertices bind to `boneForVertices` (-1 none).
    int joint(const ms3d::FileJoint& joint);
    int boneForVertices = -1;
    float animationFps = 24;
    int32_t totalFrames = 0;

    size_t triangleCount() const { return triangles_.size(); }
    ms3d::FileModel build() const;

private:
    struct Tri {
        std::array<Corner, 3> c;
        int bone;
    };
    struct Group {
        std::string name;
        int material;
        std::vector<uint32_t> triangles;
    };
    std::vector<ms3d::FileMaterial> materials_;
    std::vector<Group> groups_;
    std::vector<Tri> triangles_;
    std::vector<ms3d::FileJoint> joints_;
    std::vector<Affine> stack_ = std::vector<Affine>(1); // the identity at the bottom
};
