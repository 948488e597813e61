#pragma once
#include "models/model.h"

#include <array>

// Flat one-colour models built in code: their colour is all emission, so lighting and
// textures do not change what the pixels show.
using Rgb = std::array<float, 3>;

inline void addQuad(Model& model, const std::array<Vec3f, 4>& corners, const Vec3f& normal, const Rgb& colour)
{
    if (model.materials.empty()) {
        Material material;
        material.emissive = {colour[0], colour[1], colour[2], 1};
        material.diffuse = {0, 0, 0, 1};
        model.materials.push_back(material);
        model.meshes.push_back(Mesh{0, {}});
    }
    const auto first = static_cast<int32_t>(model.vertices.size());
    for (const Vec3f& corner : corners) model.vertices.push_back(Vertex{-1, corner});
    for (const std::array<int32_t, 3>& corner : {std::array<int32_t, 3>{0, 1, 2}, std::array<int32_t, 3>{0, 2, 3}}) {
        Triangle triangle;
        triangle.vertexIndices = {first + corner[0], first + corner[1], first + corner[2]};
        triangle.vertexNormals = {normal, normal, normal};
        model.meshes[0].triangleIndices.push_back(static_cast<int32_t>(model.triangles.size()));
        model.triangles.push_back(triangle);
    }
}

// Facing the viewer (+z), from (x0, y0) to (x1, y1).
inline void makeUpright(Model& model, float x0, float y0, float x1, float y1, const Rgb& colour, float z = 0)
{
    addQuad(model, {{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}}, {0, 0, 1}, colour);
}

// Facing up (+y), from (x0, z0) to (x1, z1).
inline void makeFloor(Model& model, float x0, float z0, float x1, float z1, const Rgb& colour, float y = 0)
{
    addQuad(model, {{{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}}, {0, 1, 0}, colour);
}
