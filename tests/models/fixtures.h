/*
 * Builds a minimal MS3D model in memory, one triangle with one group and one material, for tests
 * to alter and write out as bytes, and gives the paths of stored test models.
 */
#pragma once
#include "models/ms3d_format.h"
#include "models/ms3d_model.h"

#include <string>
#include <vector>

// Small MS3D files built in code.
inline ms3d::FileModel oneTriangleFile()
{
    ms3d::FileModel file;
    // Bone -1 ties a corner to no joint; a test that wants one to follow a joint sets boneId
    // itself.
    file.vertices = {{0, {0, 0, 0}, -1, 1}, {0, {1, 0, 0}, -1, 1}, {0, {0, 1, 0}, -1, 1}};
    ms3d::FileTriangle triangle;
    triangle.vertexIndices = {0, 1, 2};
    triangle.vertexNormals = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
    triangle.s = {0, 1, 0};
    triangle.t = {0, 0.25f, 1};
    file.triangles = {triangle};
    file.groups = {{0, "Group", {0}, 0}};
    ms3d::FileMaterial material;
    material.name = "Material";
    material.texture = "wood.bmp";
    file.materials = {material};
    file.animationFps = 24;
    file.totalFrames = 30;
    return file;
}

// Loads built bytes; the failure text, or "" when the model loaded.
inline std::string loadBytes(Ms3dModel& model, const std::vector<uint8_t>& bytes)
{
    return model.loadFromBytes(bytes);
}

inline std::string testdataModel(const std::string& name) { return std::string(KEGRUSH_TESTDATA) + "/ms3d/" + name; }
