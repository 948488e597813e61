#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "models/texture.h"
#include "models/timer.h"

struct ClipVolume; // what one draw can reach (model_gl.cpp)

// One loaded 3D object: geometry from an MS3D file, materials with their textures, a
// skeleton with one keyframed animation, and the clock that animation runs on.
//
// The animation controls (animating, heldFrame, restartAnimation, advanceAnimation,
// currentFrame) are used from the tick as well as from drawing; each model guards its
// animation state with its own lock, so a restart never lands in the middle of a draw.

enum class DrawMode { Normal = 0, Black = 1, Additive = 2 };

using Vec3f = std::array<float, 3>;

// 4 x 4 in OpenGL column order: row r, column c is m[4c + r]; 12, 13, 14 hold the
// translation. Products treat both sides as affine.
struct Matrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // R = Rz(z) Ry(y) Rx(x) into the 3 x 3 block; the rest is untouched.
    void setRotationRadians(const Vec3f& angles);
    void setTranslation(const Vec3f& v);
    void postMultiply(const Matrix& b);
    Vec3f transformVector(const Vec3f& p) const;
    Vec3f rotateVector(const Vec3f& d) const;
    Vec3f inverseRotateVector(const Vec3f& d) const;
    Vec3f translation() const { return {m[12], m[13], m[14]}; }
};

struct Keyframe {
    int32_t jointIndex = 0;
    float time = 0; // ms from the start of the animation
    Vec3f parameter{};
};

struct Joint {
    Vec3f localRotation{};
    Vec3f localTranslation{};
    Matrix absolute; // rest: joint space to model space
    Matrix relative; // rest: joint space to the parent's space
    std::vector<Keyframe> translationKeyframes;
    std::vector<Keyframe> rotationKeyframes;
    int32_t currentTranslationKeyframe = 0;
    int32_t currentRotationKeyframe = 0;
    Matrix final; // animated: joint space to model space
    int32_t parent = -1;
};

struct Vertex {
    int8_t boneId = -1;
    Vec3f location{}; // in its joint's space once the model is loaded
};

struct Triangle {
    std::array<Vec3f, 3> vertexNormals{};
    Vec3f s{};
    Vec3f t{}; // 1 - the file's t, because textures are uploaded bottom row first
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
    // The colour with the mask's cover as its alpha, so the mask costs one blended pass
    // instead of two; 0 where the two pictures do not merge.
    uint32_t coverTexture = 0;
};

// Textures several models hold, by the file each came from: a file is read and
// uploaded once, whichever models' materials name it, and deleted when the last model
// holding it frees its textures. A refused file stays as 0, so it is read and reported
// once. The game's models share one (Assets); on the thread that owns the context.
struct SharedTexture {
    uint32_t texture = 0;
    int holders = 0; // models that have loaded it and not yet freed it
};
struct SharedTextures {
    std::map<std::filesystem::path, SharedTexture> byFile;
    // The one-pass textures merged from a colour and its mask, by those two files: the
    // pictures may be let go of while their merged texture lives on, and a texture name
    // let go of may come back for another picture.
    std::map<std::pair<std::filesystem::path, std::filesystem::path>, SharedTexture> covers;
};

// One triangle corner as drawn: normal and position in model space.
struct SkinnedCorner {
    Vec3f normal{};
    Vec3f position{};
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
    // Brings every joint's final matrix to the timer's time, held at totalTime.
    void advanceAnimation();
    // While animating: elapsed / totalTime * totalFrames, truncated, not clamped.
    // Otherwise heldFrame.
    int16_t currentFrame() const;

    // Building the skeleton (the loader, and tests that build models by hand).
    void setJointKeyframe(int jointIndex, int keyIndex, float time, const Vec3f& parameter, bool isRotation);
    // Rest matrices from the local rotations and translations, then moves bound
    // vertices and normals into their joint's space.
    void setupJoints();

    // Where a triangle corner is drawn with the joints' current final matrices.
    SkinnedCorner skinCorner(const Triangle& triangle, int corner) const;

    // Every material whose name equals oldName ignoring ASCII case takes newName; the
    // picture changes at the next loadTextures.
    void replaceTexture(const std::string& oldName, const std::string& newName);
    void replaceAlphaMap(const std::string& oldName, const std::string& newName);

    // OpenGL side (kegrush_models_gl), on the thread that owns the context.
    // Texture names are looked up inside dataFolder; names that would leave it are refused.
    // Each file is read and uploaded once: materials naming one file share its texture,
    // and so do models given the same sharedTextures.
    void loadTextures(const std::filesystem::path& dataFolder = "data", TextureUse use = TextureUse::World);
    // Once loaded: the colour and mask pictures of every material that has a merged
    // one-pass texture are let go of (kept where a material without one still names
    // them); those materials then draw from the merged texture alone.
    void letGoOfMergedPictures();
    void freeTextures();
    // Draws every mesh at the current modelview matrix, advancing a running animation first.
    void draw(DrawMode mode = DrawMode::Normal);
    // Draws the model once at each offset from the current modelview matrix, mesh by mesh:
    // each material is set once for all the copies, and for each mesh the copies go in
    // the order given (nearest first, for the depth test). Copies that overlap on the
    // screen and have masked materials blend in another order than separate draws would.
    // No offsets: nothing is drawn.
    void drawCopies(std::span<const Vec3f> offsets);

    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Triangle> triangles;
    std::vector<Vertex> vertices;
    std::vector<Joint> joints;
    std::unique_ptr<Timer> timer;
    // Where this model's textures come from and go back to; none: its own.
    SharedTextures* sharedTextures = nullptr;
    double totalTime = 0;   // ms; 0 when the file's frame rate gives no finite length
    float animationFps = 0;
    int32_t totalFrames = 0;
    // Written by the tick, read by drawing.
    std::atomic<bool> animating = false;
    std::atomic<uint8_t> heldFrame = 0;

protected:
    // Empties the model back to its constructed state (keeps the timer).
    void clear();

private:
    // One GL_TRIANGLES batch of one mesh, skinned on the CPU; draw calls it with the
    // animation lock held.
    // `volume`, taken once a draw, lets a jointless mesh wholly outside it be skipped.
    void drawMesh(int index, const ClipVolume& volume) const;
    void drawMeshes(DrawMode mode, std::span<const Vec3f> offsets);
    void emitMesh(int index) const;
    std::vector<std::array<Vec3f, 2>> meshBounds() const;
    // A model without joints never changes shape: each mesh is kept in a display list
    // after its first draw, and the lists are made again when the geometry is replaced.
    struct MeshLists {
        std::vector<uint32_t> names;
        std::vector<std::array<Vec3f, 2>> bounds; // each mesh's corners, low and high
        const Vertex* vertices = nullptr;
        size_t vertexCount = 0;
        size_t triangleCount = 0;
    };
    mutable MeshLists meshLists_;
    void restartLocked();
    void advanceLocked();

    mutable std::mutex animationLock_;
};
