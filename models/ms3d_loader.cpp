/*
 * Loads an MS3D file into the model the game uses. load reads the bytes under a size limit,
 * loadFromBytes guards the parse against running out of memory, and readFromBytes decodes the
 * records, checks their indices and converts them. Between these steps a failure travels as a
 * text, with the empty string meaning success; load turns it into a bool and a call to the
 * reporter.
 */
#include "models/ms3d_format.h"
#include "models/ms3d_model.h"

#include "base/binary_io.h"
#include "base/paths.h"

#include <cmath>
#include <cstdio>
#include <new>

// The default reporter prints the failure text alone and leaves the path out.
void reportToStandardError(const std::string&, const std::string& failure)
{
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::fflush(stderr);
}

bool Ms3dModel::load(const std::string& path) { return load(path, reportToStandardError); }

namespace {
// Returns the failure text, or an empty string when the model was loaded.
std::string loadFile(Ms3dModel& model, const std::string& path)
{
    std::optional<std::vector<uint8_t>> bytes;
    std::string refusal;
    try {
        // Asking for one byte more than the limit lets the size test below tell a file exactly at
        // the limit from a larger one.
        bytes = readFileBytes(path, kMaxModelFileBytes + 1, &refusal);
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryText;
    }
    // A reason left in refusal is added in parentheses after the general text.
    if (!bytes) return refusal.empty() ? kCouldNotOpenText : std::string(kCouldNotOpenText) + " (" + refusal + ")";
    if (bytes->size() > kMaxModelFileBytes) return kTooLargeText;
    return model.loadFromBytes(*bytes);
}
} // namespace

bool Ms3dModel::load(const std::string& path, LoadReporter report)
{
    const std::string failure = loadFile(*this, path);
    if (failure.empty()) return true;
    // An empty reporter is allowed; the caller then learns of the failure from the return value
    // only.
    if (report) report(path, failure);
    return false;
}

namespace {
// Texture names were written by a Windows tool: leading dots and backslashes (".\",
// "..\") are dropped, unless nothing else is left.
std::string trimmedName(const std::string& name)
{
    // "..\textures\wood.bmp" becomes "textures\wood.bmp": only the leading run is dropped, later
    // dots and backslashes stay. A name of nothing but dots and backslashes, or an empty one, is
    // returned unchanged.
    size_t start = name.find_first_not_of(".\\");
    return start == std::string::npos ? name : name.substr(start);
}

// Checks every index that later code may follow into another list. Indices count from 0, so with 8
// vertices the highest valid one is 7.
bool indicesFit(const ms3d::FileModel& file)
{
    for (const ms3d::FileTriangle& triangle : file.triangles) {
        for (uint16_t index : triangle.vertexIndices) {
            if (index >= file.vertices.size()) return false;
        }
    }
    for (const ms3d::FileGroup& group : file.groups) {
        for (uint16_t index : group.triangleIndices) {
            if (index >= file.triangles.size()) return false;
        }
        // -1 means no material and is accepted. The size is cast to int because comparing -1 with
        // an unsigned size would turn it into a huge number and refuse the file.
        if (group.materialIndex < -1 || group.materialIndex >= static_cast<int>(file.materials.size())) return false;
    }
    for (const ms3d::FileVertex& vertex : file.vertices) {
        if (vertex.boneId < -1 || vertex.boneId >= static_cast<int>(file.joints.size())) return false;
    }
    return true;
}

// The first joint whose name equals the parent name ignoring ASCII case, or -1.
int findJoint(const std::vector<ms3d::FileJoint>& joints, const std::string& name)
{
    for (size_t j = 0; j < joints.size(); ++j) {
        if (equalsIgnoringAsciiCase(joints[j].name, name)) return static_cast<int>(j);
    }
    return -1;
}

// Appends to the model's lists, so they must be empty on entry; readFromBytes calls clear() first.
// Flags, smoothing groups and the materials' mode and transparency are not carried over.
void takeGeometry(const ms3d::FileModel& file, Model& model)
{
    model.vertices.reserve(file.vertices.size());
    for (const ms3d::FileVertex& v : file.vertices) model.vertices.push_back({v.boneId, v.position});

    model.triangles.reserve(file.triangles.size());
    for (const ms3d::FileTriangle& t : file.triangles) {
        Triangle triangle;
        triangle.vertexNormals = t.vertexNormals;
        triangle.s = t.s;
        for (int k = 0; k < 3; ++k) {
            // The file measures t from the top of the picture and the model from the bottom, so
            // 0.25 becomes 0.75.
            triangle.t[k] = 1.0f - t.t[k];
            triangle.vertexIndices[k] = t.vertexIndices[k];
        }
        model.triangles.push_back(triangle);
    }

    model.meshes.reserve(file.groups.size());
    for (const ms3d::FileGroup& g : file.groups) {
        model.meshes.push_back({g.materialIndex, std::vector<int32_t>(g.triangleIndices.begin(), g.triangleIndices.end())});
    }

    model.materials.reserve(file.materials.size());
    for (const ms3d::FileMaterial& m : file.materials) {
        Material material;
        material.ambient = m.ambient;
        material.diffuse = m.diffuse;
        material.specular = m.specular;
        material.emissive = m.emissive;
        material.shininess = m.shininess;
        material.textureFilename = trimmedName(m.texture);
        material.alphaFilename = trimmedName(m.alphaMap);
        model.materials.push_back(std::move(material));
    }
}
} // namespace

// A model file within the size limit still holds several times its size once parsed;
// running out of memory refuses the file like any other fault.
std::string Ms3dModel::loadFromBytes(std::span<const uint8_t> bytes)
{
    try {
        return readFromBytes(bytes);
    } catch (const std::bad_alloc&) {
        // Memory can run out halfway through the conversion, so the partly filled model is emptied
        // before the failure is returned.
        clear();
        return kOutOfMemoryText;
    }
}

std::string Ms3dModel::readFromBytes(std::span<const uint8_t> bytes)
{
    ms3d::FileModel file;
    switch (ms3d::readFile(bytes, file)) {
    case ms3d::ReadError::None: break;
    case ms3d::ReadError::NotMs3d: return kNotMs3dText;
    case ms3d::ReadError::UnsupportedVersion: return kOldVersionText;
    case ms3d::ReadError::Truncated: return kTruncatedText;
    }
    // Must come before takeGeometry, which copies the indices without checking them.
    if (!indicesFit(file)) return kBadIndexText;

    // Not done earlier, so a file refused by the checks above leaves the previous model in place.
    clear();
    takeGeometry(file, *this);
    animationFps = file.animationFps;
    totalFrames = file.totalFrames;
    // Length in milliseconds: 48 frames at 24 per second give 2000.
    totalTime = totalFrames * 1000.0 / animationFps;
    // A frame rate of 0 (or a negative length) would make the length infinite or
    // meaningless: such an animation holds its first pose.
    if (!std::isfinite(totalTime) || totalTime < 0) totalTime = 0;

    // Sized once before the loop, so the reference to joints[j] stays valid while that joint is
    // filled.
    joints.resize(file.joints.size());
    for (size_t j = 0; j < file.joints.size(); ++j) {
        const ms3d::FileJoint& source = file.joints[j];
        int parent = -1;
        if (!source.parentName.empty()) {
            // Searches the file's full list, not the joints converted so far, so a parent listed
            // after its child is found too. An empty parent name skips the search and leaves -1, a
            // root.
            parent = findJoint(file.joints, source.parentName);
            if (parent < 0) return kMissingParentText;
        }
        Joint& joint = joints[j];
        joint.localRotation = source.rotation;
        joint.localTranslation = source.position;
        joint.parent = parent;
        // Both key lists get their final size before setJointKeyframe is called, as it is given
        // only a joint and a key index.
        joint.rotationKeyframes.resize(source.rotationKeys.size());
        joint.translationKeyframes.resize(source.translationKeys.size());
        auto index = static_cast<int>(j);
        for (size_t k = 0; k < source.rotationKeys.size(); ++k) {
            const ms3d::FileKeyframe& key = source.rotationKeys[k];
            // Key times change from seconds to milliseconds, the unit of totalTime: 0.5 becomes
            // 500. The last argument is true for rotation keys and false for translation keys.
            setJointKeyframe(index, static_cast<int>(k), key.timeSeconds * 1000.0f, key.parameter, true);
        }
        for (size_t k = 0; k < source.translationKeys.size(); ++k) {
            const ms3d::FileKeyframe& key = source.translationKeys[k];
            setJointKeyframe(index, static_cast<int>(k), key.timeSeconds * 1000.0f, key.parameter, false);
        }
    }
    // Runs after the loop, when every joint has its parent, rest pose and keys.
    setupJoints();
    restartAnimation();
    return "";
}
