// The mesh builder's output goes through the game's own loader unchanged.
#include "tools/assetgen/common/image.h"
#include "tools/assetgen/common/mesh_builder.h"

#include "models/ms3d_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

V3 faceNormal(const ms3d::FileModel& m, const ms3d::FileTriangle& t)
{
    auto p = [&](int k) {
        const auto& v = m.vertices[t.vertexIndices[k]].position;
        return V3{v[0], v[1], v[2]};
    };
    return cross(p(1) - p(0), p(2) - p(0));
}

TEST(MeshBuilder, RoundTripsThroughTheLoader)
{
    MeshBuilder mesh;
    Surface surface;
    surface.name = "Crate";
    surface.texture = "crate.bmp";
    surface.alphaMap = "crate_mask.bmp";
    surface.shininess = 12;
    mesh.group("Crate", mesh.material(surface));
    mesh.box({-1, 0, -2}, {1, 3, 2});
    ms3d::FileJoint root;
    root.name = "Root";
    root.position = {0, 1, 0};
    root.rotationKeys = {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}};
    mesh.joint(root);
    mesh.boneForVertices = 0;
    mesh.group("Bound", -1);
    mesh.rect({0, 5, 0}, {1, 0, 0}, {0, 0, -1}, 0, 0.25f, 1, 1);
    mesh.totalFrames = 12;
    ms3d::FileModel file = mesh.build();

    Ms3dModel model;
    ASSERT_EQ(model.loadFromBytes(ms3d::writeFile(file)), "");
    EXPECT_EQ(model.triangles.size(), 14u);
    EXPECT_EQ(model.vertices.size(), 12u); // the box's eight corners are shared, the quad's four bound
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_EQ(model.meshes[0].materialIndex, 0);
    EXPECT_EQ(model.meshes[1].materialIndex, -1);
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.materials[0].textureFilename, "crate.bmp");
    EXPECT_EQ(model.materials[0].alphaFilename, "crate_mask.bmp");
    EXPECT_FLOAT_EQ(model.materials[0].shininess, 12);
    ASSERT_EQ(model.joints.size(), 1u);
    EXPECT_EQ(model.joints[0].rotationKeyframes.size(), 2u);
    EXPECT_FLOAT_EQ(model.joints[0].rotationKeyframes[1].time, 500);
    EXPECT_EQ(model.totalFrames, 12);
    // The file keeps t with 0 at the picture's top; the loader flips it.
    const Triangle& last = model.triangles.back();
    const auto& fileLast = file.triangles.back();
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(last.t[k], 1 - fileLast.t[k]);
}

TEST(MeshBuilder, PrimitivesFaceOutwards)
{
    MeshBuilder mesh;
    mesh.box({-1, -1, -1}, {1, 1, 1});
    mesh.sphere(2, 12, 6);
    mesh.lathe({{0.5f, -1}, {1, 0}, {0.4f, 1}, {0, 1.5f}}, 10);
    mesh.cylinder(1, 0, 2, 8, true, true);
    mesh.disc({0, 0, 0}, 1, 8, true);
    mesh.disc({0, 0, 0}, 1, 8, false);
    // Turned, stretched and mirrored geometry keeps its faces outward.
    mesh.push(Affine::rotationX(63) * Affine::rotationZ(-90) * Affine::scaling({1, 3, 0.5f}));
    mesh.cylinder(1, 0, 2, 8, true, true);
    mesh.discFront({0, 0, 0}, 1, 8);
    mesh.pop();
    mesh.push(Affine::scaling({-1, 1, 1}) * Affine::translation({3, 0, 0}) * Affine::rotationY(30));
    mesh.box({-1, -1, -1}, {1, 1, 1});
    mesh.pop();
    ms3d::FileModel file = mesh.build();
    for (const auto& t : file.triangles) {
        V3 n = faceNormal(file, t);
        V3 average{};
        for (const auto& vn : t.vertexNormals) average = average + V3{vn[0], vn[1], vn[2]};
        if (length(n) < 1e-6f) continue;
        EXPECT_GT(dot(n, average), 0) << "a triangle winds against its normals";
    }
}

TEST(Bmp, HeaderAndRowsFollowTheFormat)
{
    Image image(2, 2);
    image.at(0, 0) = {1, 0, 0}; // top left red
    image.at(1, 1) = {0, 0, 1}; // bottom right blue
    std::vector<uint8_t> bmp = encodeBmp(image);
    ASSERT_EQ(bmp.size(), 54u + 2 * 8); // rows padded to four bytes
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[28], 24); // bits per pixel
    // Bottom row first, blue-green-red: the bottom row starts black, then blue.
    EXPECT_EQ(bmp[54 + 3], 255);
    // The top row (stored second) starts red.
    EXPECT_EQ(bmp[54 + 8 + 2], 255);
}

} // namespace
