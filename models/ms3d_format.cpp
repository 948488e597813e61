/*
 * Converts models between MS3D bytes and the File records, in both directions. readFile moves one
 * Cursor through the header, vertices, triangles, groups, materials, animation values and joints,
 * and stops at the first part that does not fit. writeFile appends the same fields in the same
 * order to a growing byte vector through the put functions. No marker separates fields or
 * sections, so a change to a field's order or width has to be made in the reader, the writer and
 * the matching size constant together.
 */
#include "models/ms3d_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ms3d {

void putU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

// Low byte first, whatever the host's byte order: 0x1234 is appended as 34 12.
void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Shifts the unsigned bit pattern, so negative values keep their two's complement bytes: 4 becomes
// 04 00 00 00 and -1 becomes FF FF FF FF.
void putI32(std::vector<uint8_t>& out, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

// Stores the float's bit pattern, not its value rounded to an integer: 1.0f goes out as 00 00 80
// 3F.
void putF32(std::vector<uint8_t>& out, float value) { putI32(out, std::bit_cast<int32_t>(value)); }

// Appends exactly fieldSize bytes and keeps the last for the NUL. In a 32-byte field "box" gives 3
// characters and 29 zeros, and a 40-character name is cut to 31. The zero padding keeps the fields
// after it at their fixed offsets.
void putName(std::vector<uint8_t>& out, const std::string& name, size_t fieldSize)
{
    size_t length = std::min(name.size(), fieldSize - 1);
    for (size_t i = 0; i < fieldSize; ++i) out.push_back(i < length ? static_cast<uint8_t>(name[i]) : uint8_t{0});
}

namespace {
void putVec3(std::vector<uint8_t>& out, const Vec3& v)
{
    for (float f : v) putF32(out, f);
}

void putRgba(std::vector<uint8_t>& out, const Rgba& c)
{
    for (float f : c) putF32(out, f);
}

// Clamps before narrowing: 70000 becomes 65535, where the cast alone would wrap it to 4464.
uint16_t countOf(size_t size) { return static_cast<uint16_t>(std::min(size, kMaxCount)); }

// Field reads over the buffer: every read checks what is left and a failed read
// leaves the cursor where it was, so a short file is caught at its first missing field.
class Cursor {
public:
    // Holds a view and no copy, so the buffer must outlive the cursor.
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Cannot wrap below zero, because offset_ advances only after has() has confirmed the bytes
    // are there.
    size_t remaining() const { return bytes_.size() - offset_; }
    bool has(size_t n) const { return n <= remaining(); }

    bool raw(void* out, size_t n)
    {
        if (!has(n)) return false;
        std::memcpy(out, bytes_.data() + offset_, n);
        offset_ += n;
        return true;
    }
    bool u8(uint8_t& v) { return raw(&v, 1); }
    bool i8(int8_t& v) { return raw(&v, 1); }
    bool u16(uint16_t& v)
    {
        uint8_t b[2];
        if (!raw(b, 2)) return false;
        // Built from single bytes, so the result does not depend on the host's byte order.
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool u32(uint32_t& v)
    {
        uint8_t b[4];
        if (!raw(b, 4)) return false;
        // Each byte is widened to uint32_t first; shifted by 24 as a plain int, a top byte of 0x80
        // or more would reach the sign bit.
        v = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
        return true;
    }
    bool i32(int32_t& v)
    {
        uint32_t bits = 0;
        if (!u32(bits)) return false;
        v = static_cast<int32_t>(bits);
        return true;
    }
    bool f32(float& v)
    {
        uint32_t bits = 0;
        if (!u32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    // Reads float by float, so a failure part-way keeps the floats already read and the advance
    // past them. Callers either check the space beforehand or give up on false.
    bool vec(std::span<float> v)
    {
        for (float& f : v) {
            if (!f32(f)) return false;
        }
        return true;
    }
    // A fixed-size name field: the text up to its first NUL, or the whole field
    // when it has none.
    bool name(std::string& out, size_t fieldSize)
    {
        if (!has(fieldSize)) return false;
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset_);
        // The length is bounded by the field, so a name that fills all 32 bytes without a NUL does
        // not run into the next field. The cursor then skips the whole field, however short the
        // text.
        out.assign(start, strnlen(start, fieldSize));
        offset_ += fieldSize;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

bool readVertices(Cursor& in, std::vector<FileVertex>& vertices)
{
    uint16_t count = 0;
    // Checks the whole section before the resize, so a large count in a short file allocates
    // nothing: a count of 2 needs 30 bytes left. It also means the reads in the loop cannot fail,
    // which is why their results are ignored; the fields read there must add up to kVertexSize (1
    // + 12 + 1 + 1).
    if (!in.u16(count) || !in.has(size_t{count} * kVertexSize)) return false;
    vertices.resize(count);
    for (FileVertex& v : vertices) {
        in.u8(v.flags);
        in.vec(v.position);
        in.i8(v.boneId);
        in.u8(v.referenceCount);
    }
    return true;
}

bool readTriangles(Cursor& in, std::vector<FileTriangle>& triangles)
{
    uint16_t count = 0;
    // Same up-front check as for vertices; the fields below total 2 + 6 + 36 + 12 + 12 + 1 + 1 =
    // 70 bytes.
    if (!in.u16(count) || !in.has(size_t{count} * kTriangleSize)) return false;
    triangles.resize(count);
    for (FileTriangle& t : triangles) {
        in.u16(t.flags);
        for (uint16_t& index : t.vertexIndices) in.u16(index);
        for (Vec3& normal : t.vertexNormals) in.vec(normal);
        in.vec(t.s);
        in.vec(t.t);
        in.u8(t.smoothingGroup);
        in.u8(t.groupIndex);
    }
    return true;
}

bool readGroups(Cursor& in, std::vector<FileGroup>& groups)
{
    uint16_t count = 0;
    // Only a lower bound, since each group also carries its own index list. It limits the reserve,
    // but later groups can still run out of bytes, so the reads in the loop are checked.
    if (!in.u16(count) || !in.has(size_t{count} * kGroupFixedSize)) return false;
    groups.reserve(count);
    for (uint16_t g = 0; g < count; ++g) {
        FileGroup group;
        uint16_t triangleCount = 0;
        if (!in.u8(group.flags) || !in.name(group.name, kNameSize) || !in.u16(triangleCount)) return false;
        // Covers the indices and the material byte behind them: 10 triangles need 21 bytes. After
        // this the remaining reads of the group cannot fail.
        if (!in.has(size_t{triangleCount} * 2 + 1)) return false;
        group.triangleIndices.resize(triangleCount);
        for (uint16_t& index : group.triangleIndices) in.u16(index);
        in.i8(group.materialIndex);
        // Added only once complete, so a failure leaves whole groups in the vector.
        groups.push_back(std::move(group));
    }
    return true;
}

bool readMaterials(Cursor& in, std::vector<FileMaterial>& materials)
{
    uint16_t count = 0;
    if (!in.u16(count) || !in.has(size_t{count} * kMaterialSize)) return false;
    materials.resize(count);
    for (FileMaterial& m : materials) {
        in.name(m.name, kNameSize);
        in.vec(m.ambient);
        in.vec(m.diffuse);
        in.vec(m.specular);
        in.vec(m.emissive);
        in.f32(m.shininess);
        in.f32(m.transparency);
        in.u8(m.mode);
        in.name(m.texture, kFileNameSize);
        in.name(m.alphaMap, kFileNameSize);
    }
    return true;
}

// The count is passed in because a joint stores both of its key counts ahead of the first key.
bool readKeys(Cursor& in, std::vector<FileKeyframe>& keys, uint16_t count)
{
    if (!in.has(size_t{count} * kKeyframeSize)) return false;
    keys.resize(count);
    for (FileKeyframe& key : keys) {
        in.f32(key.timeSeconds);
        in.vec(key.parameter);
    }
    return true;
}

bool readJoints(Cursor& in, std::vector<FileJoint>& joints)
{
    uint16_t count = 0;
    if (!in.u16(count) || !in.has(size_t{count} * kJointFixedSize)) return false;
    joints.reserve(count);
    for (uint16_t j = 0; j < count; ++j) {
        FileJoint joint;
        uint16_t rotationCount = 0;
        uint16_t translationCount = 0;
        if (!in.u8(joint.flags) || !in.name(joint.name, kNameSize) || !in.name(joint.parentName, kNameSize) ||
            !in.vec(joint.rotation) || !in.vec(joint.position) || !in.u16(rotationCount) ||
            !in.u16(translationCount)) {
            return false;
        }
        // Rotation keys come first in the file; swapping the calls would put each list's keys in
        // the other whenever the counts allow it.
        if (!readKeys(in, joint.rotationKeys, rotationCount) || !readKeys(in, joint.translationKeys, translationCount))
            return false;
        joints.push_back(std::move(joint));
    }
    return true;
}
} // namespace

ReadError readFile(std::span<const uint8_t> bytes, FileModel& model)
{
    Cursor in(bytes);
    std::array<char, 10> identifier{};
    // Input shorter than the 10-byte identifier counts as NotMs3d, while one that ends inside the
    // version is Truncated.
    if (!in.raw(identifier.data(), identifier.size()) || identifier != kIdentifier) return ReadError::NotMs3d;
    if (!in.i32(model.version)) return ReadError::Truncated;
    // There is no upper limit: version 2 is refused, 3 and anything higher go on.
    if (model.version < kOldestVersion) return ReadError::UnsupportedVersion;
    // The calls share the cursor, so their order is the file order, and || stops at the first
    // failure. Pass a fresh model, because groups and joints are appended to what the vectors
    // hold.
    if (!readVertices(in, model.vertices) || !readTriangles(in, model.triangles) || !readGroups(in, model.groups) ||
        !readMaterials(in, model.materials)) {
        return ReadError::Truncated;
    }
    // One check covers the three 4-byte values below.
    if (!in.has(kAnimationSize)) return ReadError::Truncated;
    in.f32(model.animationFps);
    in.f32(model.currentTime);
    in.i32(model.totalFrames);
    if (!readJoints(in, model.joints)) return ReadError::Truncated;
    return ReadError::None;
}

std::vector<uint8_t> writeFile(const FileModel& model)
{
    std::vector<uint8_t> out;
    for (char c : kIdentifier) out.push_back(static_cast<uint8_t>(c));
    putI32(out, model.version);

    // The count and the loop bound both come from countOf, so the number of records written
    // matches the count even when the list is cut. The sections below do the same.
    putU16(out, countOf(model.vertices.size()));
    for (size_t i = 0; i < countOf(model.vertices.size()); ++i) {
        const FileVertex& v = model.vertices[i];
        putU8(out, v.flags);
        putVec3(out, v.position);
        // A bone id of -1 is written as byte 255, which Cursor::i8 turns back into -1.
        putU8(out, static_cast<uint8_t>(v.boneId));
        putU8(out, v.referenceCount);
    }

    putU16(out, countOf(model.triangles.size()));
    for (size_t i = 0; i < countOf(model.triangles.size()); ++i) {
        const FileTriangle& t = model.triangles[i];
        putU16(out, t.flags);
        for (uint16_t index : t.vertexIndices) putU16(out, index);
        for (const Vec3& normal : t.vertexNormals) putVec3(out, normal);
        putVec3(out, t.s);
        putVec3(out, t.t);
        putU8(out, t.smoothingGroup);
        putU8(out, t.groupIndex);
    }

    putU16(out, countOf(model.groups.size()));
    for (size_t i = 0; i < countOf(model.groups.size()); ++i) {
        const FileGroup& g = model.groups[i];
        putU8(out, g.flags);
        putName(out, g.name, kNameSize);
        putU16(out, countOf(g.triangleIndices.size()));
        for (size_t k = 0; k < countOf(g.triangleIndices.size()); ++k) putU16(out, g.triangleIndices[k]);
        putU8(out, static_cast<uint8_t>(g.materialIndex));
    }

    putU16(out, countOf(model.materials.size()));
    for (size_t i = 0; i < countOf(model.materials.size()); ++i) {
        const FileMaterial& m = model.materials[i];
        putName(out, m.name, kNameSize);
        putRgba(out, m.ambient);
        putRgba(out, m.diffuse);
        putRgba(out, m.specular);
        putRgba(out, m.emissive);
        putF32(out, m.shininess);
        putF32(out, m.transparency);
        putU8(out, m.mode);
        putName(out, m.texture, kFileNameSize);
        putName(out, m.alphaMap, kFileNameSize);
    }

    putF32(out, model.animationFps);
    putF32(out, model.currentTime);
    putI32(out, model.totalFrames);

    putU16(out, countOf(model.joints.size()));
    for (size_t i = 0; i < countOf(model.joints.size()); ++i) {
        const FileJoint& j = model.joints[i];
        putU8(out, j.flags);
        putName(out, j.name, kNameSize);
        putName(out, j.parentName, kNameSize);
        putVec3(out, j.rotation);
        putVec3(out, j.position);
        // Both counts go out before any key, as readJoints expects.
        putU16(out, countOf(j.rotationKeys.size()));
        putU16(out, countOf(j.translationKeys.size()));
        // All rotation keys, then all translation keys, each list with its own clamped count.
        for (const auto* keys : {&j.rotationKeys, &j.translationKeys}) {
            for (size_t k = 0; k < countOf(keys->size()); ++k) {
                putF32(out, (*keys)[k].timeSeconds);
                putVec3(out, (*keys)[k].parameter);
            }
        }
    }
    return out;
}

} // namespace ms3d
