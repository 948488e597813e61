/*
 * Poses a jointed model over time and computes where its triangle corners are drawn. Building the
 * skeleton turns local rotations and translations into rest matrices and moves vertices and
 * normals into joint space; advancing then reads the timer, interpolates each joint's keys and
 * chains the results through the parents into final matrices, which skinning applies. One lock
 * guards the joints' animation state and the timer: public entry points take it, while the Locked
 * methods expect it to be held already.
 */
#include "models/model.h"

#include "base/paths.h"

#include <algorithm>
#include <cmath>

// The three columns are the turned x, y and z axes. With only z at 90 degrees, the first column
// becomes (0, 1, 0), so x turns towards y.
void Matrix::setRotationRadians(const Vec3f& a)
{
    float cx = std::cos(a[0]), sx = std::sin(a[0]);
    float cy = std::cos(a[1]), sy = std::sin(a[1]);
    float cz = std::cos(a[2]), sz = std::sin(a[2]);
    m[0] = cy * cz;
    m[1] = cy * sz;
    m[2] = -sy;
    m[4] = sx * sy * cz - cx * sz;
    m[5] = sx * sy * sz + cx * cz;
    m[6] = sx * cy;
    m[8] = cx * sy * cz + sx * sz;
    m[9] = cx * sy * sz - sx * cz;
    m[10] = cx * cy;
}

void Matrix::setTranslation(const Vec3f& v)
{
    m[12] = v[0];
    m[13] = v[1];
    m[14] = v[2];
}

void Matrix::postMultiply(const Matrix& b)
{
    // The product is built in r because a is this matrix itself; writing in place would feed
    // changed values into later sums. It also lets b be the same object.
    const std::array<float, 16>& a = m;
    std::array<float, 16> r{};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            r[4 * c + row] = a[row] * b.m[4 * c] + a[4 + row] * b.m[4 * c + 1] + a[8 + row] * b.m[4 * c + 2];
        }
    }
    for (int row = 0; row < 3; ++row) {
        // The translation of b is turned by this matrix before this one's own is added, so b acts
        // first on a point.
        r[12 + row] = a[row] * b.m[12] + a[4 + row] * b.m[13] + a[8 + row] * b.m[14] + a[12 + row];
    }
    r[15] = 1;
    m = r;
}

Vec3f Matrix::transformVector(const Vec3f& p) const
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

Vec3f Matrix::rotateVector(const Vec3f& d) const
{
    return {m[0] * d[0] + m[4] * d[1] + m[8] * d[2], m[1] * d[0] + m[5] * d[1] + m[9] * d[2],
            m[2] * d[0] + m[6] * d[1] + m[10] * d[2]};
}

Vec3f Matrix::inverseRotateVector(const Vec3f& d) const
{
    // Multiplies by the transpose, which undoes the 3 x 3 block only while that block is a pure
    // rotation, without scale.
    return {m[0] * d[0] + m[1] * d[1] + m[2] * d[2], m[4] * d[0] + m[5] * d[1] + m[6] * d[2],
            m[8] * d[0] + m[9] * d[1] + m[10] * d[2]};
}

Model::Model() : timer(std::make_unique<PerformanceTimer>()) { restartAnimation(); }

void Model::clear()
{
    // Drawing holds the same lock while it walks these arrays, so it cannot meet them half
    // emptied.
    std::lock_guard guard(animationLock_);
    meshes.clear();
    materials.clear();
    triangles.clear();
    vertices.clear();
    joints.clear();
    totalTime = 0;
    animationFps = 0;
    totalFrames = 0;
}

void Model::setTimer(std::unique_ptr<Timer> newTimer)
{
    std::lock_guard guard(animationLock_);
    timer = std::move(newTimer);
    // The new clock is reset and the key positions go back to the start together, so no position
    // reached on the old clock is carried over.
    restartLocked();
}

void Model::restartAnimation()
{
    std::lock_guard guard(animationLock_);
    restartLocked();
}

// The caller holds animationLock_, which is not recursive. Joints show the rest pose until the
// next advance, even if their first key differs from it.
void Model::restartLocked()
{
    for (Joint& joint : joints) {
        joint.currentTranslationKeyframe = 0;
        joint.currentRotationKeyframe = 0;
        joint.final = joint.absolute;
    }
    timer->reset();
}

void Model::advanceAnimation()
{
    std::lock_guard guard(animationLock_);
    advanceLocked();
}

namespace {
bool hasParent(const Joint& joint, const std::vector<Joint>& joints)
{
    return joint.parent >= 0 && static_cast<size_t>(joint.parent) < joints.size();
}

// The key search of one kind: moves `current` forward past every key before t and
// interpolates between the keys on either side. Without keys the joint keeps its rest
// value for this kind, which relative to the rest matrix is zero.
Vec3f interpolateKeys(const std::vector<Keyframe>& keys, int32_t& current, double t)
{
    if (keys.empty()) return {0, 0, 0};
    auto count = static_cast<int32_t>(keys.size());
    // The search resumes at the stored position and does not step back, so an earlier time is
    // found only after a restart has set it to 0. A value equal to count is valid and means every
    // key has passed.
    int32_t i = std::clamp(current, 0, count);
    while (i < count && keys[i].time < t) ++i;
    current = i;
    // Up to the first key its value holds, and after the last key that one does; nothing is
    // extrapolated.
    if (i == 0) return keys[0].parameter;
    if (i == count) return keys[count - 1].parameter;
    const Keyframe& previous = keys[i - 1];
    const Keyframe& next = keys[i];
    // next.time >= t > previous.time, so the span is never zero.
    double f = (t - previous.time) / (static_cast<double>(next.time) - previous.time);
    Vec3f value{};
    // Keys at 100 and 200 ms with t = 150 give f = 0.5, halfway between them. Angles are blended
    // component by component, just like offsets.
    for (int k = 0; k < 3; ++k) {
        value[k] = static_cast<float>(previous.parameter[k] + (next.parameter[k] - previous.parameter[k]) * f);
    }
    return value;
}
} // namespace

void Model::advanceLocked()
{
    double t = timer->elapsedMs();
    if (t > totalTime) t = totalTime;
    for (size_t j = 0; j < joints.size(); ++j) {
        Joint& joint = joints[j];
        // With no keys of either kind the rest matrix is taken whole; with one kind, the other
        // contributes zero and the joint goes through its parent below.
        if (joint.rotationKeyframes.empty() && joint.translationKeyframes.empty()) {
            joint.final = joint.absolute;
            continue;
        }
        Vec3f offset = interpolateKeys(joint.translationKeyframes, joint.currentTranslationKeyframe, t);
        Vec3f angles = interpolateKeys(joint.rotationKeyframes, joint.currentRotationKeyframe, t);
        Matrix key;
        key.setRotationRadians(angles);
        key.setTranslation(offset);
        // The key is multiplied on the right, so it moves the joint within its own rest frame
        // rather than replacing that frame.
        Matrix local = joint.relative;
        local.postMultiply(key);
        if (!hasParent(joint, joints)) {
            joint.final = local;
        } else {
            // The parent's matrix is from this pass only if the parent stands earlier in the
            // array; otherwise it is the one from before.
            Matrix final = joints[joint.parent].final;
            final.postMultiply(local);
            joint.final = final;
        }
    }
}

int16_t Model::currentFrame() const
{
    if (!animating) return heldFrame;
    std::lock_guard guard(animationLock_);
    // Written this way round, the test also catches a NaN length, and it keeps the division below
    // from a zero divisor.
    if (!(totalTime > 0)) return 0;
    // With totalTime 2000 and totalFrames 60, 500 ms gives frame 15 and 3000 ms gives 90.
    double frame = std::trunc(timer->elapsedMs() / totalTime * totalFrames);
    // Runs past the end until the next restart; the 16-bit result saturates rather
    // than wrapping to a small frame that would fire an event twice.
    return static_cast<int16_t>(std::clamp(frame, -32768.0, 32767.0));
}

// Fills a slot that already exists: the key vectors must be sized beforehand, and indices outside
// them are ignored. Times must ascend with keyIndex, since the key search stops at the first key
// not before t.
void Model::setJointKeyframe(int jointIndex, int keyIndex, float time, const Vec3f& parameter, bool isRotation)
{
    if (jointIndex < 0 || static_cast<size_t>(jointIndex) >= joints.size()) return;
    Joint& joint = joints[jointIndex];
    std::vector<Keyframe>& keys = isRotation ? joint.rotationKeyframes : joint.translationKeyframes;
    if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= keys.size()) return;
    keys[keyIndex] = Keyframe{jointIndex, time, parameter};
}

// Run once on freshly filled geometry: vertices and normals are converted in place, so a second
// run would convert them again.
void Model::setupJoints()
{
    for (Joint& joint : joints) {
        joint.relative = Matrix{};
        joint.relative.setRotationRadians(joint.localRotation);
        joint.relative.setTranslation(joint.localTranslation);
        if (!hasParent(joint, joints)) {
            joint.absolute = joint.relative;
        } else {
            // A parent later in the array still holds the matrix it had so far.
            Matrix absolute = joints[joint.parent].absolute;
            absolute.postMultiply(joint.relative);
            joint.absolute = absolute;
        }
    }
    // Subtracting the joint's translation and then undoing its rotation inverts the rest matrix.
    // For an unrotated joint at (0, 10, 0), a vertex at (0, 12, 0) becomes (0, 2, 0). Vertices
    // without a valid joint stay in model space, as skinCorner expects.
    for (Vertex& vertex : vertices) {
        if (vertex.boneId < 0 || static_cast<size_t>(vertex.boneId) >= joints.size()) continue;
        const Matrix& absolute = joints[vertex.boneId].absolute;
        Vec3f t = absolute.translation();
        vertex.location = absolute.inverseRotateVector(
            {vertex.location[0] - t[0], vertex.location[1] - t[1], vertex.location[2] - t[2]});
    }
    // Normals belong to triangle corners, not to shared vertices, so each is turned exactly once.
    // They are directions, so no translation is subtracted.
    for (Triangle& triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
            int32_t v = triangle.vertexIndices[k];
            if (v < 0 || static_cast<size_t>(v) >= vertices.size()) continue;
            int8_t bone = vertices[v].boneId;
            if (bone < 0 || static_cast<size_t>(bone) >= joints.size()) continue;
            triangle.vertexNormals[k] = joints[bone].absolute.inverseRotateVector(triangle.vertexNormals[k]);
        }
    }
}

// The corner's vertex index is not checked here; emitMesh skips triangles whose indices do not fit
// before calling this.
SkinnedCorner Model::skinCorner(const Triangle& triangle, int corner) const
{
    const Vertex& vertex = vertices[triangle.vertexIndices[corner]];
    if (vertex.boneId < 0 || static_cast<size_t>(vertex.boneId) >= joints.size()) {
        return {triangle.vertexNormals[corner], vertex.location};
    }
    const Matrix& final = joints[vertex.boneId].final;
    Vec3f normal = final.rotateVector(triangle.vertexNormals[corner]);
    float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A zero normal stays zero instead of being divided into NaN.
    if (length > 0) {
        for (float& c : normal) c /= length;
    }
    return {normal, final.transformVector(vertex.location)};
}

void Model::replaceTexture(const std::string& oldName, const std::string& newName)
{
    for (Material& material : materials) {
        // Materials without a picture are passed over, so an empty oldName cannot give them one.
        if (!material.textureFilename.empty() && equalsIgnoringAsciiCase(material.textureFilename, oldName))
            material.textureFilename = newName;
    }
}

void Model::replaceAlphaMap(const std::string& oldName, const std::string& newName)
{
    for (Material& material : materials) {
        // Likewise, a material without a mask does not gain one, which would change how it is
        // blended.
        if (!material.alphaFilename.empty() && equalsIgnoringAsciiCase(material.alphaFilename, oldName))
            material.alphaFilename = newName;
    }
}
