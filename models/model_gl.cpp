// The OpenGL half of Model: textures and immediate-mode drawing. Everything here
// runs on the thread that owns the context.
#include "models/model.h"
#include "models/texture.h"

#include <GL/gl.h>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows packed
};

TexturePixels readTexture(uint32_t texture)
{
    TexturePixels pixels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pixels.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &pixels.height);
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    // Grey pictures are kept as luminance, which reads back as RGB with only red set:
    // read the grey and spread it over the three.
    GLint luminanceBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_LUMINANCE_SIZE, &luminanceBits);
    const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    std::vector<uint8_t> read(luminanceBits > 0 ? count : count * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, luminanceBits > 0 ? GL_LUMINANCE : GL_RGB, GL_UNSIGNED_BYTE, read.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (luminanceBits == 0) {
        pixels.rgb = std::move(read);
        return pixels;
    }
    pixels.rgb.resize(count * 3);
    for (size_t p = 0; p < count; ++p) pixels.rgb[3 * p] = pixels.rgb[3 * p + 1] = pixels.rgb[3 * p + 2] = read[p];
    return pixels;
}

// The two-pass mask draw is dst * mask + colour. With the colour's alpha 1 - mask, one
// pass of (ONE, ONE_MINUS_SRC_ALPHA) gives the same sum, for a grey mask the size of
// its colour picture. Anything else keeps the two passes (0).
uint32_t mergeCoverTexture(uint32_t colourTexture, uint32_t maskTexture)
{
    const TexturePixels colour = readTexture(colourTexture);
    const TexturePixels mask = readTexture(maskTexture);
    if (colour.rgb.empty() || colour.width != mask.width || colour.height != mask.height) return 0;
    std::vector<uint8_t> rgba(colour.rgb.size() / 3 * 4);
    for (size_t p = 0; p < colour.rgb.size() / 3; ++p) {
        const uint8_t* m = &mask.rgb[3 * p];
        if (m[0] != m[1] || m[1] != m[2]) return 0;
        for (int c = 0; c < 3; ++c) rgba[4 * p + c] = colour.rgb[3 * p + c];
        rgba[4 * p + 3] = static_cast<uint8_t>(255 - m[0]);
    }
    GLuint cover = 0;
    glGenTextures(1, &cover);
    glBindTexture(GL_TEXTURE_2D, cover);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, colour.width, colour.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &cover);
        return 0;
    }
    return cover;
}
using PictureFiles = std::pair<std::filesystem::path, std::filesystem::path>;

std::filesystem::path fileOf(const TexturesByFile& loaded, uint32_t texture)
{
    for (const auto& [file, name] : loaded) {
        if (name == texture) return file;
    }
    return {};
}

// Merged once for all the models sharing their textures, as the pictures are.
uint32_t coverOf(const std::pair<uint32_t, uint32_t>& pictures, const PictureFiles& files, SharedTextures* shared)
{
    if (shared == nullptr) return mergeCoverTexture(pictures.first, pictures.second);
    auto [entry, isNew] = shared->covers.try_emplace(files);
    if (isNew) entry->second.texture = mergeCoverTexture(pictures.first, pictures.second);
    if (entry->second.texture != 0) ++entry->second.holders;
    return entry->second.texture;
}
} // namespace

void Model::loadTextures(const std::filesystem::path& dataFolder, TextureUse use)
{
    TexturesByFile loaded;
    auto textureOf = [&](const std::string& name) {
        return name.empty() ? uint32_t{0} : loadTextureOnce(loaded, name, dataFolder, sharedTextures, use);
    };
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> covers;
    for (Material& material : materials) {
        material.texture = textureOf(material.textureFilename);
        material.alphaTexture = textureOf(material.alphaFilename);
        material.coverTexture = 0;
        if (material.texture == 0 || material.alphaTexture == 0) continue;
        const std::pair<uint32_t, uint32_t> pictures{material.texture, material.alphaTexture};
        auto [at, added] = covers.try_emplace(pictures, 0);
        if (added) {
            at->second = coverOf(pictures, {fileOf(loaded, pictures.first), fileOf(loaded, pictures.second)},
                                 sharedTextures);
        }
        material.coverTexture = at->second;
    }
}

void Model::letGoOfMergedPictures()
{
    std::set<uint32_t> stillNamed;
    for (const Material& material : materials) {
        if (material.coverTexture == 0) stillNamed.insert({material.texture, material.alphaTexture});
    }
    std::set<uint32_t> unused;
    for (Material& material : materials) {
        if (material.coverTexture == 0) continue;
        for (uint32_t* picture : {&material.texture, &material.alphaTexture}) {
            if (!stillNamed.contains(*picture)) unused.insert(*picture);
            *picture = 0;
        }
    }
    releaseTextures(std::vector<uint32_t>(unused.begin(), unused.end()), sharedTextures);
}

// Materials share the texture of one file, so each name is let go of once. The alpha
// maps are released too: loadTextures replaces both handles, so a mask left behind
// would never be freed.
void Model::freeTextures()
{
    std::set<uint32_t> names;
    for (Material& material : materials) {
        for (uint32_t* texture : {&material.texture, &material.alphaTexture, &material.coverTexture}) {
            if (*texture != 0) names.insert(*texture);
            *texture = 0;
        }
    }
    releaseTextures(std::vector<uint32_t>(names.begin(), names.end()), sharedTextures);
}

namespace {
void setFrontMaterial(const Material& m)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular.data());
    glMaterialfv(GL_FRONT, GL_EMISSION, m.emissive.data());
    glMaterialf(GL_FRONT, GL_SHININESS, m.shininess);
}

bool isWhite(const float* rgba) { return rgba[0] == 1 && rgba[1] == 1 && rgba[2] == 1 && rgba[3] == 1; }
bool isBlack(const std::array<float, 4>& c) { return c[0] == 0 && c[1] == 0 && c[2] == 0; }

// The single pass equals the two only where the mesh's own colour is white and the
// texture shows through it: the mask pass multiplied by that colour too.
bool drawsWhiteTextured(const Material& m)
{
    if (glIsEnabled(GL_TEXTURE_2D) != GL_TRUE || glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE) return false;
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    if (env != GL_MODULATE) return false;
    if (glIsEnabled(GL_LIGHTING) != GL_TRUE) {
        GLfloat current[4];
        glGetFloatv(GL_CURRENT_COLOR, current);
        return isWhite(current);
    }
    const float emissive[4] = {m.emissive[0], m.emissive[1], m.emissive[2], m.diffuse[3]};
    return isWhite(emissive) && isBlack(m.ambient) && isBlack(m.diffuse) && isBlack(m.specular);
}

void setFrontMaterialBlack()
{
    const GLfloat black[4] = {0, 0, 0, 0};
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
}
} // namespace

// The sides of what one draw can reach, each a plane through the eye in clip space
// (x = a w) under the draw's matrices: the view's, or with the scissor test on (the kept
// scene's redraw round the wheels) its rectangle's, a pixel wider on each side so
// rounding never loses a triangle at its edge. Taken once a draw: no mesh changes them.
struct ClipVolume {
    std::array<float, 16> toClip{}; // projection times modelview
    std::array<float, 6> sides{-1, 1, -1, 1, -1, 1};
    // The user clip planes switched on, in model space (a x + b y + c z + d >= 0 is
    // drawn): a walled house cuts off with one what its walls carry beyond the lane.
    std::vector<std::array<float, 4>> keptSides;
    bool culls = false; // never while a list is compiled or a picking pass runs
};

namespace {
std::array<float, 6> drawnSides()
{
    std::array<float, 6> sides = ClipVolume{}.sides;
    if (!glIsEnabled(GL_SCISSOR_TEST)) return sides;
    GLint viewport[4] = {}, scissor[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    if (viewport[2] <= 0 || viewport[3] <= 0) return sides;
    auto ndc = [](GLint pixel, GLint origin, GLint size) {
        return std::clamp(2.0f * static_cast<float>(pixel - origin) / static_cast<float>(size) - 1.0f, -1.0f, 1.0f);
    };
    sides[0] = ndc(scissor[0] - 1, viewport[0], viewport[2]);
    sides[1] = ndc(scissor[0] + scissor[2] + 1, viewport[0], viewport[2]);
    sides[2] = ndc(scissor[1] - 1, viewport[1], viewport[3]);
    sides[3] = ndc(scissor[1] + scissor[3] + 1, viewport[1], viewport[3]);
    return sides;
}

// GL keeps a clip plane in eye space; under the modelview matrix M a model point p is
// kept where plane . (M p) >= 0, so the plane in model space is plane times M.
std::vector<std::array<float, 4>> keptSidesOfClipPlanes(const std::array<float, 16>& modelview)
{
    // The driver's count never changes; asked once, not at every draw.
    static const GLint planes = [] {
        GLint count = 0;
        glGetIntegerv(GL_MAX_CLIP_PLANES, &count);
        return count;
    }();
    std::vector<std::array<float, 4>> kept;
    for (GLint i = 0; i < planes; ++i) {
        const GLenum plane = GL_CLIP_PLANE0 + static_cast<GLenum>(i);
        if (!glIsEnabled(plane)) continue;
        GLdouble eye[4] = {};
        glGetClipPlane(plane, eye);
        std::array<float, 4> model{};
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) model[c] += static_cast<float>(eye[r]) * modelview[c * 4 + r];
        kept.push_back(model);
    }
    return kept;
}

ClipVolume currentClipVolume()
{
    ClipVolume volume;
    GLint mode = 0, list = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (mode != GL_RENDER || list != 0) return volume;
    std::array<float, 16> p{}, mv{};
    glGetFloatv(GL_PROJECTION_MATRIX, p.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, mv.data());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += p[k * 4 + r] * mv[c * 4 + k];
            volume.toClip[c * 4 + r] = sum;
        }
    volume.sides = drawnSides();
    volume.keptSides = keptSidesOfClipPlanes(mv);
    volume.culls = true;
    return volume;
}

// Clip coordinates of a point under the volume's matrices.
std::array<float, 4> toClip(const std::array<float, 16>& m, float x, float y, float z)
{
    std::array<float, 4> c{};
    for (int r = 0; r < 4; ++r) c[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    return c;
}

// A house of lanes draws most of its neighbours' pieces off the screen, and the kept
// scene's redraw all of them outside its strip; one whose box lies wholly beyond one
// side, or on the cut-off side of a clip plane, would only cost its vertices. A box
// with every corner beyond a side holds no visible point. An empty mesh's box (low
// above high) is never out.
bool wholeBoxBeyondOneSide(const ClipVolume& volume, const std::array<Vec3f, 2>& box)
{
    if (!volume.culls || box[0][0] > box[1][0]) return false;
    // For each of the six sides, whether every corner so far lies beyond it.
    std::array<bool, 6> beyond{true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const std::array<float, 4> v =
            toClip(volume.toClip, box[corner & 1][0], box[(corner >> 1) & 1][1], box[(corner >> 2) & 1][2]);
        for (int axis = 0; axis < 3; ++axis) {
            beyond[axis * 2] = beyond[axis * 2] && v[axis] < volume.sides[axis * 2] * v[3];
            beyond[axis * 2 + 1] = beyond[axis * 2 + 1] && v[axis] > volume.sides[axis * 2 + 1] * v[3];
        }
    }
    for (bool side : beyond)
        if (side) return true;
    for (const std::array<float, 4>& plane : volume.keptSides) {
        bool cutOff = true;
        for (int corner = 0; corner < 8 && cutOff; ++corner) {
            const float x = box[corner & 1][0], y = box[(corner >> 1) & 1][1], z = box[(corner >> 2) & 1][2];
            cutOff = plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0;
        }
        if (cutOff) return true;
    }
    return false;
}

// The volume of a copy drawn `offset` away: the matrices times a translation, which
// moves only their last column, and the clip planes' constants with it.
ClipVolume movedBy(ClipVolume volume, const Vec3f& offset)
{
    const std::array<float, 4> moved = toClip(volume.toClip, offset[0], offset[1], offset[2]);
    std::copy(moved.begin(), moved.end(), volume.toClip.begin() + 12);
    for (std::array<float, 4>& plane : volume.keptSides)
        plane[3] += plane[0] * offset[0] + plane[1] * offset[1] + plane[2] * offset[2];
    return volume;
}

struct MeshCopy {
    Vec3f offset;
    ClipVolume volume;
};
} // namespace

void Model::draw(DrawMode mode) { drawMeshes(mode, {}); }

void Model::drawCopies(std::span<const Vec3f> offsets)
{
    if (!offsets.empty()) drawMeshes(DrawMode::Normal, offsets); // none: no copy, not one here
}

void Model::drawMeshes(DrawMode mode, std::span<const Vec3f> offsets)
{
    std::lock_guard guard(animationLock_);
    if (animating) advanceLocked();
    const ClipVolume here = joints.empty() ? currentClipVolume() : ClipVolume{};
    std::vector<MeshCopy> copies;
    for (const Vec3f& offset : offsets) copies.push_back({offset, here.culls ? movedBy(here, offset) : here});
    auto drawAtEachCopy = [&](int index) {
        if (copies.empty()) {
            drawMesh(index, here);
            return;
        }
        for (const MeshCopy& copy : copies) {
            glPushMatrix();
            glTranslatef(copy.offset[0], copy.offset[1], copy.offset[2]);
            drawMesh(index, copy.volume);
            glPopMatrix();
        }
    };
    const bool textured = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    if (mode == DrawMode::Black) glDisable(GL_TEXTURE_2D);
    if (mode == DrawMode::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const int index = static_cast<int>(i);
        const int32_t materialIndex = meshes[i].materialIndex;
        if (mode == DrawMode::Black) {
            setFrontMaterialBlack();
            drawAtEachCopy(index);
        } else if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= materials.size()) {
            glDisable(GL_TEXTURE_2D);
            drawAtEachCopy(index);
        } else {
            const Material& material = materials[materialIndex];
            setFrontMaterial(material);
            // Without its pictures the merged texture is the nearest there is to them.
            const bool picturesKept = material.alphaTexture != 0;
            if (material.coverTexture != 0 && (!picturesKept || drawsWhiteTextured(material))) {
                // As the two passes below leave it: blend func, texture and depth test.
                glDisable(GL_DEPTH_TEST);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glEnable(GL_BLEND);
                glBindTexture(GL_TEXTURE_2D, material.coverTexture);
                drawAtEachCopy(index);
                glBlendFunc(GL_ONE, GL_ONE);
                if (picturesKept) glBindTexture(GL_TEXTURE_2D, material.texture);
                glDisable(GL_BLEND);
                glEnable(GL_DEPTH_TEST);
            } else if (material.alphaTexture != 0) {
                // The mask (black on the object, white around it) multiplies the
                // picture, then the colour image is added.
                glDisable(GL_DEPTH_TEST);
                glBlendFunc(GL_DST_COLOR, GL_ZERO);
                glEnable(GL_BLEND);
                glBindTexture(GL_TEXTURE_2D, material.alphaTexture);
                drawAtEachCopy(index);
                glBlendFunc(GL_ONE, GL_ONE);
                glBindTexture(GL_TEXTURE_2D, material.texture);
                drawAtEachCopy(index);
                glDisable(GL_BLEND);
                glEnable(GL_DEPTH_TEST);
            } else if (material.texture != 0) {
                glBindTexture(GL_TEXTURE_2D, material.texture);
                glEnable(GL_TEXTURE_2D);
                drawAtEachCopy(index);
            } else {
                glDisable(GL_TEXTURE_2D);
                drawAtEachCopy(index);
            }
        }
    }
    if (mode == DrawMode::Additive) glDisable(GL_BLEND);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

std::vector<std::array<Vec3f, 2>> Model::meshBounds() const
{
    std::vector<std::array<Vec3f, 2>> bounds(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        std::array<Vec3f, 2> box{Vec3f{1e30f, 1e30f, 1e30f}, Vec3f{-1e30f, -1e30f, -1e30f}};
        for (int32_t t : meshes[i].triangleIndices) {
            if (t < 0 || static_cast<size_t>(t) >= triangles.size()) continue;
            for (int32_t v : triangles[t].vertexIndices) {
                if (v < 0 || static_cast<size_t>(v) >= vertices.size()) continue;
                for (int a = 0; a < 3; ++a) {
                    box[0][a] = std::min(box[0][a], vertices[v].location[a]);
                    box[1][a] = std::max(box[1][a], vertices[v].location[a]);
                }
            }
        }
        bounds[i] = box;
    }
    return bounds;
}

void Model::drawMesh(int index, const ClipVolume& volume) const
{
    if (!joints.empty()) {
        emitMesh(index);
        return;
    }
    MeshLists& lists = meshLists_;
    if (lists.vertices != vertices.data() || lists.vertexCount != vertices.size() ||
        lists.triangleCount != triangles.size() || lists.names.size() != meshes.size()) {
        for (uint32_t name : lists.names) {
            if (name != 0) glDeleteLists(name, 1);
        }
        lists = {std::vector<uint32_t>(meshes.size(), 0), meshBounds(), vertices.data(), vertices.size(), triangles.size()};
    }
    if (wholeBoxBeyondOneSide(volume, lists.bounds[static_cast<size_t>(index)])) return;
    uint32_t& name = lists.names[static_cast<size_t>(index)];
    if (name != 0) {
        glCallList(name);
        return;
    }
    name = glGenLists(1);
    if (name == 0) {
        emitMesh(index);
        return;
    }
    glNewList(name, GL_COMPILE_AND_EXECUTE);
    emitMesh(index);
    glEndList();
}

void Model::emitMesh(int index) const
{
    glBegin(GL_TRIANGLES);
    for (int32_t t : meshes[index].triangleIndices) {
        // The loader refuses files whose indices leave their arrays; a model edited
        // by hand skips what does not fit.
        if (t < 0 || static_cast<size_t>(t) >= triangles.size()) continue;
        const Triangle& triangle = triangles[t];
        bool fits = true;
        for (int32_t v : triangle.vertexIndices) fits = fits && v >= 0 && static_cast<size_t>(v) < vertices.size();
        if (!fits) continue;
        for (int k = 0; k < 3; ++k) {
            SkinnedCorner corner = skinCorner(triangle, k);
            glTexCoord2f(triangle.s[k], triangle.t[k]);
            glNormal3fv(corner.normal.data());
            glVertex3fv(corner.position.data());
        }
    }
    glEnd();
}
