#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/timer.h"

// One loaded 3D object: geometry from an MS3D file, materials with their textures, a
// skeleton with one keyframed animation, and the clock that animation runs on.
//
// The animation controls (animating, heldFrame, restartAnimation, advanceAnimation,
// currentFrame) are used from the tick as well as from drawing.

enum class DrawMode { Normal = 0, Black = 1, Additive = 2 };

struct Matrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct Keyframe {
    int32_t jointIndex = 0;
    float time = 0; // ms from the start of the animation
    std::array<float, 3> parameter{};
};

struct Joint {
    std::array<float, 3> localRotation{};
    std::array<float, 3> localTranslation{};
    Matrix absolute;
    Matrix relative;
    std::vector<Keyframe> translationKeyframes;
    std::vector<Keyframe> rotationKeyframes;
    int32_t currentTranslationKeyframe = 0;
    int32_t currentRotationKeyframe = 0;
    Matrix final;
    int32_t parent = -1;
};

struct Vertex {
    int8_t boneId = -1;
    std::array<float, 3> location{};
};

struct Triangle {
    std::array<std::array<float, 3>, 3> vertexNormals{};
    std::array<float, 3> s{};
    std::array<float, 3> t{};
    std::array<int32_t, 3> vertexIndices{};
};

struct Mesh {
    int32_t materialIndex = -1;
    std::vector<int32_t> triangleIndices;
};

struct Material {
    std::array<float, 4> ambient{};
    std::array<float, 4> diffuse{};
    std::array<float, 4> specular{};
    std::array<float, 4> emissive{};
    float shininess = 0;
    uint32_t texture = 0;
    std::string textureFilename;
    uint32_t alphaTexture = 0;
    std::string alphaFilename;
};

class Model {
public:
    Model();
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    virtual bool load(const std::string& path) = 0;

    // Replaces the clock the animation runs on (headless runs use game time).
    void setTimer(std::unique_ptr<Timer> timer);

    void restartAnimation();
    void advanceAnimation();
    // While animating: elapsed / totalTime * totalFrames, truncated, not clamped.
    // Otherwise heldFrame.
    int16_t currentFrame() const;

    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Triangle> triangles;
    std::vector<Vertex> vertices;
    std::vector<Joint> joints;
    std::unique_ptr<Timer> timer;
    double totalTime = 0;   // ms
    float animationFps = 0;
    int32_t totalFrames = 0;
    bool animating = false;
    uint8_t heldFrame = 0;
};
