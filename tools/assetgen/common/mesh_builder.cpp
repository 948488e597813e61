/*
 * Collects triangles, materials and joints and turns them into an ms3d file model. The shape calls
 * all come down to triangle, which applies the transform on top of the stack, stamps the current
 * bone and files the result under the last group. Transform, group and bone must therefore be set
 * before the geometry they affect; changing them leaves stored triangles alone. build merges equal
 * corners into shared vertices and leaves the builder unchanged.
 */
#include "tools/assetgen/common/mesh_builder.h"

#include <cassert>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

Affine Affine::translation(V3 v) { return Affine{{1, 0, 0, v.x, 0, 1, 0, v.y, 0, 0, 1, v.z}}; }
Affine Affine::scaling(V3 v) { return Affine{{v.x, 0, 0, 0, 0, v.y, 0, 0, 0, 0, v.z, 0}}; }
// Positive angles turn +y towards +z.
Affine Affine::rotationX(float degrees)
{
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return Affine{{1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0}};
}
// Positive angles turn +z towards +x, the same sense in which lathe, cylinder and sphere go round.
Affine Affine::rotationY(float degrees)
{
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return Affine{{c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0}};
}
// Positive angles turn +x towards +y.
Affine Affine::rotationZ(float degrees)
{
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return Affine{{c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0}};
}

Affine Affine::operator*(const Affine& o) const
{
    Affine r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            float v = 0;
            for (int k = 0; k < 3; ++k) v += m[row * 4 + k] * o.m[k * 4 + col];
            // The missing fourth row counts as 0 0 0 1, so this translation enters the last column
            // alone. translation({1, 0, 0}) * scaling({2, 2, 2}) takes x = 3 to 7: doubled first,
            // then moved.
            if (col == 3) v += m[row * 4 + 3];
            r.m[row * 4 + col] = v;
        }
    }
    return r;
}

V3 Affine::point(V3 p) const
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
        m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

V3 Affine::normal(V3 n) const
{
    // The rows of the inverse transpose are these cross products over the determinant;
    // the determinant's sign is put back below.
    V3 r0{m[0], m[1], m[2]}, r1{m[4], m[5], m[6]}, r2{m[8], m[9], m[10]};
    // The length is normalised away, so nothing is divided by the determinant, which is 0 when a
    // scale flattens an axis. Scaling x by 2 turns the direction (1, 1, 0) into (1, 2, 0), leaning
    // away from the stretched axis as a normal must.
    V3 out{dot(cross(r1, r2), n), dot(cross(r2, r0), n), dot(cross(r0, r1), n)};
    if (determinant() < 0) out = -out;
    return normalize(out);
}

// Leaves the translation out. A negative value means that the transform mirrors, which normal and
// triangle both test for.
float Affine::determinant() const
{
    V3 r0{m[0], m[1], m[2]}, r1{m[4], m[5], m[6]}, r2{m[8], m[9], m[10]};
    return dot(r0, cross(r1, r2));
}

// Returns the index that group takes. Equal surfaces are not merged, so a caller should keep the
// index and reuse it. Alpha goes into the fourth component of each colour as well as into the
// transparency.
int MeshBuilder::material(const Surface& surface)
{
    ms3d::FileMaterial m;
    m.name = surface.name;
    m.texture = surface.texture;
    m.alphaMap = surface.alphaMap;
    m.diffuse = {surface.diffuse[0], surface.diffuse[1], surface.diffuse[2], surface.alpha};
    m.ambient = {surface.ambient[0], surface.ambient[1], surface.ambient[2], surface.alpha};
    m.specular = {surface.specular[0], surface.specular[1], surface.specular[2], surface.alpha};
    m.emissive = {surface.emissive[0], surface.emissive[1], surface.emissive[2], surface.alpha};
    m.shininess = surface.shininess;
    m.transparency = surface.alpha;
    materials_.push_back(m);
    return static_cast<int>(materials_.size()) - 1;
}

void MeshBuilder::group(const std::string& name, int materialIndex) { groups_.push_back({name, materialIndex, {}}); }

void MeshBuilder::triangle(Corner a, Corner b, Corner c)
{
    // Geometry sent before the first group call still needs a group to land in.
    if (groups_.empty()) group("main", -1);
    const Affine& t = stack_.back();
    Corner in[3] = {a, b, c};
    Tri tri{};
    for (int k = 0; k < 3; ++k) {
        tri.c[k] = in[k];
        tri.c[k].p = t.point(in[k].p);
        tri.c[k].n = t.normal(in[k].n);
    }
    // A mirroring transform turns the winding over; swap to keep faces outward.
    if (t.determinant() < 0) std::swap(tri.c[1], tri.c[2]);
    tri.bone = boneForVertices;
    // This is the index the triangle gets from the push below. Stored triangles are never
    // reordered or removed, so it stays valid for build.
    groups_.back().triangles.push_back(static_cast<uint32_t>(triangles_.size()));
    triangles_.push_back(tri);
}

void MeshBuilder::quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d)
{
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::rect(V3 origin, V3 u, V3 v, float s0, float t0, float s1, float t1, int cellsU, int cellsV)
{
    V3 n = normalize(cross(u, v));
    auto corner = [&](int i, int j) {
        // Neighbouring cells work out a common corner from the same i and j and get identical
        // floats, which lets build merge them. Both cell counts must be at least 1.
        float a = static_cast<float>(i) / cellsU, b = static_cast<float>(j) / cellsV;
        return Corner{origin + u * a + v * b, n, mix(s0, s1, a), mix(t0, t1, b)};
    };
    for (int j = 0; j < cellsV; ++j)
        for (int i = 0; i < cellsU; ++i) quad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
}

void MeshBuilder::box(V3 lo, V3 hi, float tpu, bool bottom)
{
    V3 d = hi - lo;
    auto face = [&](V3 o, V3 u, V3 v) {
        float su = tpu > 0 ? length(u) * tpu : 1, sv = tpu > 0 ? length(v) * tpu : 1;
        // t runs from sv at the foot of the face to 0 at its head, so pictures stand upright on
        // the sides. A face 4 long with tpu 0.5 runs s from 0 to 2, two repeats.
        rect(o, u, v, 0, sv, su, 0);
    };
    V3 ux{d.x, 0, 0}, uy{0, d.y, 0}, uz{0, 0, d.z};
    // Each pair of edges is ordered so that its cross product points out of the box: for +x, -uz
    // cross uy gives +x. This needs lo below hi on each axis, since a negative extent turns the
    // product round.
    face({lo.x, lo.y, hi.z}, ux, uy);           // +z
    face({hi.x, lo.y, lo.z}, -ux, uy);          // -z
    face({hi.x, lo.y, hi.z}, -uz, uy);          // +x
    face({lo.x, lo.y, lo.z}, uz, uy);           // -x
    face({lo.x, hi.y, hi.z}, ux, -uz);          // +y
    if (bottom) face({lo.x, lo.y, lo.z}, ux, uz); // -y
}

void MeshBuilder::disc(V3 centre, float radius, int segments, bool facingUp)
{
    V3 n{0, facingUp ? 1.0f : -1.0f, 0};
    auto at = [&](int i) {
        float a = 2 * kPi * i / segments;
        float x = std::sin(a), z = std::cos(a);
        // The +z edge of the disc meets the top of the picture: i = 0 gives s = 0.5, t = 0.
        return Corner{centre + V3{x * radius, 0, z * radius}, n, 0.5f + 0.5f * x, 0.5f - 0.5f * z};
    };
    Corner c{centre, n, 0.5f, 0.5f};
    for (int i = 0; i < segments; ++i) {
        // From +z towards +x is counter-clockwise seen from above.
        if (facingUp)
            triangle(c, at(i), at(i + 1));
        else
            triangle(c, at(i + 1), at(i));
    }
}

void MeshBuilder::discFront(V3 centre, float radius, int segments)
{
    V3 n{0, 0, 1};
    auto at = [&](int i) {
        float a = 2 * kPi * i / segments;
        float x = std::cos(a), y = std::sin(a);
        return Corner{centre + V3{x * radius, y * radius, 0}, n, 0.5f + 0.5f * x, 0.5f - 0.5f * y};
    };
    Corner c{centre, n, 0.5f, 0.5f};
    // Going from +x to +y is already counter-clockwise seen from +z, so the corners need no swap.
    for (int i = 0; i < segments; ++i) triangle(c, at(i), at(i + 1));
}

void MeshBuilder::lathe(const std::vector<std::array<float, 2>>& profile, int segments, float tBottom, float tTop,
    float sRepeat)
{
    size_t count = profile.size();
    assert(count >= 2);
    float y0 = profile.front()[1], y1 = profile.back()[1];
    // Profile normals in (radial, up): perpendicular to the neighbouring chords, averaged.
    std::vector<std::array<float, 2>> normals(count);
    // An inner point takes the chord between its two neighbours, an end point its single chord.
    for (size_t i = 0; i < count; ++i) {
        const auto& a = profile[i > 0 ? i - 1 : i];
        const auto& b = profile[i + 1 < count ? i + 1 : i];
        float dr = b[0] - a[0], dy = b[1] - a[1];
        float l = std::hypot(dr, dy);
        // A quarter turn of the chord (dr, dy) faces outwards if the profile runs from bottom to
        // top: a wall (0, 1) gives (1, 0), and a narrowing cone (-1, 1) gives about (0.71, 0.71),
        // out and up. The points a and b must differ, because l divides.
        normals[i] = {dy / l, -dr / l};
    }
    auto corner = [&](size_t i, int j) {
        float a = 2 * kPi * j / segments;
        float sx = std::sin(a), cz = std::cos(a);
        float r = profile[i][0], y = profile[i][1];
        V3 n = normalize(V3{normals[i][0] * sx, normals[i][1], normals[i][0] * cz});
        // t follows height, not distance along the profile, so the first and last heights must
        // differ. With the default range and heights 0 to 4, a point at height 1 gets t = 0.75.
        float t = mix(tBottom, tTop, (y - y0) / (y1 - y0));
        return Corner{{r * sx, y, r * cz}, n, sRepeat * j / segments, t};
    };
    for (size_t i = 0; i + 1 < count; ++i) {
        for (int j = 0; j < segments; ++j) {
            // A ring of radius 0 shrinks to one point, which makes half of the quad empty. The
            // branches below then send the half that still has area, or nothing if both rings are
            // points.
            Corner a = corner(i, j), b = corner(i, j + 1), c = corner(i + 1, j + 1), d = corner(i + 1, j);
            // Seen from outside, the angle grows from left to right and the profile upwards.
            if (profile[i][0] > 0 && profile[i + 1][0] > 0)
                quad(a, b, c, d);
            else if (profile[i + 1][0] > 0)
                triangle(a, c, d);
            else if (profile[i][0] > 0)
                triangle(a, b, c);
        }
    }
    // Open ends get flat caps. These have their own straight normals, so the rim shades as a hard
    // edge, and they map the whole picture rather than the tBottom to tTop range.
    if (profile.front()[0] > 0) disc({0, y0, 0}, profile.front()[0], segments, false);
    if (profile.back()[0] > 0) disc({0, y1, 0}, profile.back()[0], segments, true);
}

void MeshBuilder::cylinder(float radius, float y0, float y1, int segments, bool capTop, bool capBottom, float sRepeat)
{
    auto corner = [&](int j, float y, float t) {
        float a = 2 * kPi * j / segments;
        V3 n{std::sin(a), 0, std::cos(a)};
        return Corner{{n.x * radius, y, n.z * radius}, n, sRepeat * j / segments, t};
    };
    for (int j = 0; j < segments; ++j)
        quad(corner(j, y0, 1), corner(j + 1, y0, 1), corner(j + 1, y1, 0), corner(j, y1, 0));
    if (capTop) disc({0, y1, 0}, radius, segments, true);
    if (capBottom) disc({0, y0, 0}, radius, segments, false);
}

void MeshBuilder::sphere(float radius, int segments, int rings)
{
    auto corner = [&](int j, int i) {
        float lat = kPi * i / rings; // 0 at the top
        float lon = 2 * kPi * j / segments;
        V3 n{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
        return Corner{n * radius, n, static_cast<float>(j) / segments, static_cast<float>(i) / rings};
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // In the first ring both upper corners are the pole, and in the last both lower ones
            // are, so one triangle is enough there. Two rings give two cones that meet at the
            // equator.
            Corner upper = corner(j, i), upperNext = corner(j + 1, i);
            Corner lower = corner(j, i + 1), lowerNext = corner(j + 1, i + 1);
            if (i == 0)
                triangle(lower, lowerNext, upper);
            else if (i == rings - 1)
                triangle(lower, upperNext, upper);
            else
                quad(lower, lowerNext, upperNext, upper);
        }
    }
}

void MeshBuilder::doubleSideCurrentGroup()
{
    assert(!groups_.empty());
    // The loop appends to the group's own list, so it walks a copy taken beforehand. The new
    // triangles are stored directly because their points are already transformed; triangle would
    // apply the transform again.
    std::vector<uint32_t> existing = groups_.back().triangles;
    for (uint32_t index : existing) {
        Tri back = triangles_[index];
        std::swap(back.c[1], back.c[2]);
        for (Corner& c : back.c) c.n = -c.n;
        groups_.back().triangles.push_back(static_cast<uint32_t>(triangles_.size()));
        triangles_.push_back(back);
    }
}

// The new transform applies before those already on the stack, so nested parts are placed in their
// parent's coordinates.
void MeshBuilder::push(const Affine& transform) { stack_.push_back(stack_.back() * transform); }

void MeshBuilder::pop()
{
    // The identity at the bottom must stay, since push and triangle read the top without checking.
    assert(stack_.size() > 1);
    stack_.pop_back();
}

// Returns the joint's index, the value to put in boneForVertices for the geometry it moves.
int MeshBuilder::joint(const ms3d::FileJoint& joint)
{
    joints_.push_back(joint);
    return static_cast<int>(joints_.size()) - 1;
}

ms3d::FileModel MeshBuilder::build() const
{
    // Checked before the work starts, as triangle indices are narrowed to 16 bits below.
    if (triangles_.size() > ms3d::kMaxCount) throw std::length_error("too many triangles for one model");
    ms3d::FileModel model;
    std::map<std::tuple<float, float, float, int>, uint16_t> vertexIndex;
    auto vertexFor = [&](const V3& p, int bone) {
        // Positions merge on exact equality, without a tolerance. Normals and texture coordinates
        // stay with the triangles, so hard edges can share a vertex: a box from 0 to 1 has 36
        // corners but 8 vertices. The bone is in the key so that parts touching at a point can
        // still move apart.
        auto key = std::make_tuple(p.x, p.y, p.z, bone);
        auto found = vertexIndex.find(key);
        if (found != vertexIndex.end()) return found->second;
        if (model.vertices.size() >= ms3d::kMaxCount) throw std::length_error("too many vertices for one model");
        auto index = static_cast<uint16_t>(model.vertices.size());
        ms3d::FileVertex v;
        v.position = {p.x, p.y, p.z};
        v.boneId = static_cast<int8_t>(bone);
        model.vertices.push_back(v);
        vertexIndex.emplace(key, index);
        return index;
    };
    std::vector<uint8_t> groupOf(triangles_.size(), 0);
    uint8_t written = 0;
    // Empty groups get no number, just as the later loop writes no entry for them, so both must
    // skip alike. If the first of three groups is empty, the other two become 0 and 1.
    for (const Group& g : groups_) {
        if (g.triangles.empty()) continue;
        for (uint32_t t : g.triangles) groupOf[t] = written;
        ++written;
    }
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const Tri& tri = triangles_[i];
        ms3d::FileTriangle ft;
        for (int k = 0; k < 3; ++k) {
            ft.vertexIndices[k] = vertexFor(tri.c[k].p, tri.bone);
            ft.vertexNormals[k] = {tri.c[k].n.x, tri.c[k].n.y, tri.c[k].n.z};
            ft.s[k] = tri.c[k].s;
            ft.t[k] = tri.c[k].t;
        }
        ft.groupIndex = groupOf[i];
        model.triangles.push_back(ft);
    }
    for (const Group& g : groups_) {
        if (g.triangles.empty()) continue;
        ms3d::FileGroup fg;
        fg.name = g.name;
        fg.materialIndex = static_cast<int8_t>(g.material);
        // Triangles were written in stored order, so the builder's indices serve unchanged.
        for (uint32_t t : g.triangles) fg.triangleIndices.push_back(static_cast<uint16_t>(t));
        model.groups.push_back(fg);
    }
    // Counted after merging, once for each triangle corner that uses the vertex, and held at 255
    // instead of wrapping to 0.
    for (auto& vertex : model.vertices) vertex.referenceCount = 0;
    for (const auto& t : model.triangles)
        for (uint16_t v : t.vertexIndices)
            if (model.vertices[v].referenceCount < 255) ++model.vertices[v].referenceCount;
    model.materials = materials_;
    model.joints = joints_;
    model.animationFps = animationFps;
    model.totalFrames = totalFrames;
    return model;
}
