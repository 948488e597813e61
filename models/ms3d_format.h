#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The MilkShape 3D binary file, declared once for the game's loader and for the art
// generator that writes the game's models. The file is little-endian and packed
// without alignment; its sections follow one another in this order:
//
//   header      10-byte identifier "MS3D000000" + int32 version (4 is written)
//   vertices    u16 count, then kVertexSize bytes each
//   triangles   u16 count, then kTriangleSize bytes each
//   groups      u16 count, then per group: u8 flags, 32-byte name, u16 triangle
//               count, u16 triangle indices, int8 material index (-1 = none)
//   materials   u16 count, then kMaterialSize bytes each
//   animation   float32 frames per second, float32 current time, int32 total frames
//   joints      u16 count, then per joint: u8 flags, 32-byte name, 32-byte parent
//               name ("" = root), 3 floats rest rotation (radians, about x, y, z),
//               3 floats rest position, u16 rotation key count R, u16 translation
//               key count T, R rotation keys, then T translation keys (16 bytes each:
//               float32 time in seconds, 3 floats)
//
// Anything after the joints (comments, vertex extras) is optional and not read by the
// game. Names are NUL-terminated inside their fixed-size fields.
namespace ms3d {

inline constexpr std::array<char, 10> kIdentifier{'M', 'S', '3', 'D', '0', '0', '0', '0', '0', '0'};
inline constexpr int32_t kVersion = 4;       // what we write
inline constexpr int32_t kOldestVersion = 3; // the oldest the game reads

inline constexpr size_t kHeaderSize = 14;
inline constexpr size_t kVertexSize = 15;
inline constexpr size_t kTriangleSize = 70;
inline constexpr size_t kGroupFixedSize = 36; // flags + name + count + material; plus 2 per triangle
inline constexpr size_t kMaterialSize = 361;
inline constexpr size_t kAnimationSize = 12;
inline constexpr size_t kJointFixedSize = 93; // plus kKeyframeSize per key
inline constexpr size_t kKeyframeSize = 16;
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kFileNameSize = 128;
inline constexpr size_t kMaxCount = 65535; // every count is u16

using Vec3 = std::array<float, 3>;
using Rgba = std::array<float, 4>;

// Records in file order with every field the file holds, skipped or not.
struct FileVertex {
    uint8_t flags = 0;
    Vec3 position{};
    int8_t boneId = -1; // -1 = not bound to a joint
    uint8_t referenceCount = 0;
};

struct FileTriangle {
    uint16_t flags = 0;
    std::array<uint16_t, 3> vertexIndices{};
    std::array<Vec3, 3> vertexNormals{};
    Vec3 s{};
    Vec3 t{}; // as stored in the file: 0 is the top of the picture
    uint8_t smoothingGroup = 1;
    uint8_t groupIndex = 0;
};

struct FileGroup {
    uint8_t flags = 0;
    std::string name; // at most kNameSize - 1 characters are written
    std::vector<uint16_t> triangleIndices;
    int8_t materialIndex = -1;
};

struct FileMaterial {
    std::string name;
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{0.8f, 0.8f, 0.8f, 1};
    Rgba specular{0, 0, 0, 1};
    Rgba emissive{0, 0, 0, 1};
    float shininess = 0;
    float transparency = 1;
    uint8_t mode = 0;
    std::string texture;  // at most kFileNameSize - 1 characters are written
    std::string alphaMap;
};

struct FileKeyframe {
    float timeSeconds = 0;
    Vec3 parameter{}; // radians for a rotation key, an offset for a translation key
};

struct FileJoint {
    uint8_t flags = 0;
    std::string name;
    std::string parentName; // empty for a root
    Vec3 rotation{};
    Vec3 position{};
    std::vector<FileKeyframe> rotationKeys;
    std::vector<FileKeyframe> translationKeys;
};

struct FileModel {
    int32_t version = kVersion;
    std::vector<FileVertex> vertices;
    std::vector<FileTriangle> triangles;
    std::vector<FileGroup> groups;
    std::vector<FileMaterial> materials;
    float animationFps = 24;
    float currentTime = 0;
    int32_t totalFrames = 0;
    std::vector<FileJoint> joints;
};

// The bytes of a complete file. Names longer than their field are cut to fit with
// their NUL; counts above kMaxCount are cut to kMaxCount (callers keep within it).
std::vector<uint8_t> writeFile(const FileModel& model);

// Reads a whole file into its records, checking every field and count against the
// bytes that are left; bytes after the joints are ignored. On failure `model` holds
// the sections read before the fault.
enum class ReadError { None, NotMs3d, UnsupportedVersion, Truncated };
ReadError readFile(std::span<const uint8_t> bytes, FileModel& model);

// Little-endian field writers, for tests that build damaged files field by field.
void putU8(std::vector<uint8_t>& out, uint8_t value);
void putU16(std::vector<uint8_t>& out, uint16_t value);
void putI32(std::vector<uint8_t>& out, int32_t value);
void putF32(std::vector<uint8_t>& out, float value);
void putName(std::vector<uint8_t>& out, const std::string& name, size_t fieldSize);

} // namespace ms3d
