/*
 * Draws flat pictures from signed distance functions: negative inside a shape, positive outside,
 * measured in art units with y growing downwards. Builders such as box and polygon return closures
 * that grow, unite and the rest wrap into new ones; nothing is painted until fill evaluates the
 * final shape at every pixel of an Art. text converts rendered glyphs to the same form, so letters
 * can be thickened and outlined like other shapes. save then averages the Art down to a texture
 * and, if asked, a mask.
 */
#include "tools/assetgen/interface/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace ui {

// The pixel arrays are sized from width and height, so Art must declare those two members before
// them: members initialise in declaration order.
Art::Art(float widthUnits, float heightUnits, float pixelsPerUnit)
    : width(static_cast<int>(std::lround(widthUnits * pixelsPerUnit))),
      height(static_cast<int>(std::lround(heightUnits * pixelsPerUnit))), ppu(pixelsPerUnit),
      colour(static_cast<size_t>(width) * height), alpha(static_cast<size_t>(width) * height, 0.0f)
{
}

// Later fills cover earlier ones. The stored colour is already multiplied by its cover and is not
// divided by alpha, so it must not be multiplied by alpha again.
void fill(Art& art, const Sdf& shape, const Shade& shade, float opacity, float soft)
{
    for (int py = 0; py < art.height; ++py)
        for (int px = 0; px < art.width; ++px) {
            float x = (px + 0.5f) / art.ppu, y = (py + 0.5f) / art.ppu;
            float d = shape(x, y);
            // The edge is a ramp centred on the outline, `soft` units wide, or one pixel wide when
            // soft is 0. With soft = 0.16, cover is 1 at d = -0.08, 0.5 at 0 and 0 at 0.08.
            float cover = soft > 0 ? clamp01(0.5f - d / soft) : clamp01(0.5f - d * art.ppu);
            cover *= opacity;
            if (cover <= 0) continue;
            size_t i = static_cast<size_t>(py) * art.width + px;
            art.colour[i] = shade(x, y) * cover + art.colour[i] * (1 - cover);
            art.alpha[i] = cover + art.alpha[i] * (1 - cover);
        }
}

void fill(Art& art, const Sdf& shape, Rgb colour, float opacity, float soft)
{
    fill(art, shape, [colour](float, float) { return colour; }, opacity, soft);
}

Sdf circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// hw and hh are half sizes that include the rounding, so radius must not exceed either. The
// distance is taken to a core shrunk by radius and then moved out again: for hw = 1.38 and radius
// 0.5 the core ends at 0.88, and a point 1.38 to the side gives 0.5 - 0.5 = 0, on the edge.
Sdf box(float cx, float cy, float hw, float hh, float radius)
{
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
        float outside = std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f));
        return outside + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
    };
}

// The size is the distance to the nearest edge; the sign comes from counting the edges crossed by
// a ray towards +x. The last point joins the first by itself. Consecutive points must differ,
// because an edge's squared length is a divisor.
Sdf polygon(std::vector<std::array<float, 2>> points)
{
    return [p = std::move(points)](float x, float y) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            float ax = p[j][0], ay = p[j][1], bx = p[i][0], by = p[i][1];
            float ex = bx - ax, ey = by - ay;
            float t = clamp01(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey));
            best = std::fmin(best, std::hypot(x - ax - t * ex, y - ay - t * ey));
            // One strict and one inclusive end count a vertex shared by two edges once. Horizontal
            // edges fail the first test, so by - ay is never zero in the division.
            if ((ay > y) != (by > y) && x < ax + (y - ay) / (by - ay) * ex) inside = !inside;
        }
        return inside ? -best : best;
    };
}

// Clamping t to the ends gives round caps. The two end points must differ.
Sdf segment(float ax, float ay, float bx, float by, float halfWidth)
{
    return [=](float x, float y) {
        float ex = bx - ax, ey = by - ay;
        float t = clamp01(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey));
        return std::hypot(x - ax - t * ex, y - ay - t * ey) - halfWidth;
    };
}

// A negative `by` shrinks the shape.
Sdf grow(Sdf shape, float by)
{
    return [s = std::move(shape), by](float x, float y) { return s(x, y) - by; };
}

// The sample point moves back by the offset, which moves the shape forward by it.
Sdf shift(Sdf shape, float dx, float dy)
{
    return [s = std::move(shape), dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

Sdf unite(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::fmin(a(x, y), b(x, y)); };
}

// Outside a corner the larger distance can be less than the true one, so growing the result tends
// to keep corners sharp instead of rounding them.
Sdf intersect(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::fmax(a(x, y), b(x, y)); };
}

// Negating b turns it inside out, leaving what is in a and not in b.
Sdf subtract(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::fmax(a(x, y), -b(x, y)); };
}

// The band lies on both sides of the edge and is twice halfWidth across.
Sdf outline(Sdf shape, float halfWidth)
{
    return [s = std::move(shape), halfWidth](float x, float y) { return std::fabs(s(x, y)) - halfWidth; };
}

// y0 and y1 must differ; beyond them the end colours continue.
Shade vertical(Rgb top, Rgb bottom, float y0, float y1)
{
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

namespace {

// Squared distances along one line to the nearest marked sample (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas).
void distanceLine(const std::vector<double>& f, std::vector<double>& d, int n, std::vector<int>& v,
    std::vector<double>& z)
{
    constexpr double kInf = 1e30;
    // Where the parabolas rooted at q and p cross. With f zero at 0 and 4 this is 16 / 8 = 2,
    // midway. The values of f must be finite, or the subtraction yields no number.
    auto meet = [&](int q, int p) { return ((f[q] + q * q) - (f[p] + p * p)) / (2.0 * (q - p)); };
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        // v holds the roots of the lowest parabolas so far and z[k] the place where the k-th takes
        // over. A new one that crosses at or before z[k] hides the last, which is dropped. z[0] =
        // -kInf stops the search at the first entry, so crossings must stay well inside kInf.
        double s = meet(q, v[k]);
        while (s <= z[k]) s = meet(q, v[--k]);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        double dq = q - v[k];
        // Adding the root's own height carries in the squared distance found by an earlier pass
        // over the other axis.
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance in pixels from every pixel to the nearest pixel where `marked` is true.
std::vector<float> distanceTo(const std::vector<bool>& marked, int w, int h)
{
    // With nothing marked, every distance comes out near a million pixels, so an empty text field
    // is outside everywhere.
    constexpr double kFar = 1e12; // farther than any picture is wide
    std::vector<double> grid(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = marked[i] ? 0 : kFar;
    int n = std::max(w, h);
    // Both passes share these buffers, hence the longer side; z needs one more entry for the
    // closing bound.
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    // Squared distances add across axes, so a pass down the columns followed by one along the rows
    // gives the exact result. The root must wait until both are done.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
        distanceLine(f, d, h, v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = grid[static_cast<size_t>(y) * w + x];
        distanceLine(f, d, w, v, z);
        for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = d[x];
    }
    std::vector<float> out(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) out[i] = static_cast<float>(std::sqrt(grid[i]));
    return out;
}

// Samples lie at pixel centres; calls take and return art units.
struct Field {
    int width, height;
    float ppu;
    std::vector<float> pixels; // signed distance in pixels

    float operator()(float x, float y) const
    {
        // Subtracting half a pixel puts sample centres on whole numbers, and clamping keeps the
        // four reads inside the array.
        float fx = std::clamp(x * ppu - 0.5f, 0.0f, width - 1.0f), fy = std::clamp(y * ppu - 0.5f, 0.0f, height - 1.0f);
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        float tx = fx - x0, ty = fy - y0;
        auto at = [&](int xi, int yi) { return pixels[static_cast<size_t>(yi) * width + xi]; };
        float d = mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
        // Beyond the art the distance keeps growing, so wide outlines stay closed.
        return (d + std::fabs(x * ppu - 0.5f - fx) + std::fabs(y * ppu - 0.5f - fy)) / ppu;
    }
};

} // namespace

Sdf text(const Art& art, const Font& font, const std::string& s, float x, float baseline, float em)
{
    // The text is rendered on a picture of the art's size, so glyph parts beyond its borders are
    // lost.
    Image cover(art.width, art.height);
    font.draw(cover, s, x * art.ppu, baseline * art.ppu, static_cast<int>(std::lround(em * art.ppu)), {1, 1, 1});
    size_t n = cover.pixels.size();
    std::vector<bool> inside(n), outside(n);
    for (size_t i = 0; i < n; ++i) {
        inside[i] = cover.pixels[i].r >= 0.5f;
        outside[i] = !inside[i];
    }
    // Each transform is zero on its own marked side, so it takes both to get distances inside and
    // outside.
    std::vector<float> toInside = distanceTo(inside, art.width, art.height);
    std::vector<float> toOutside = distanceTo(outside, art.width, art.height);
    // Copies of the returned closure share this field instead of duplicating its pixels.
    auto field = std::make_shared<Field>(Field{art.width, art.height, art.ppu, std::vector<float>(n)});
    for (size_t i = 0; i < n; ++i) {
        // Distances run between pixel centres while the edge lies halfway, hence the 0.5: a full
        // pixel next to an empty one gets 0.5 - 1 = -0.5. A partly covered pixel uses its cover,
        // so 0.75 gives -0.25.
        float c = cover.pixels[i].r;
        // Edge pixels keep the font's own antialiasing.
        if (c > 0 && c < 1) field->pixels[i] = 0.5f - c;
        else field->pixels[i] = inside[i] ? 0.5f - toOutside[i] : toInside[i] - 0.5f;
    }
    return [field](float px, float py) { return (*field)(px, py); };
}

// Width grows in proportion to em: 800 pixels at size 400 is 1 unit at em 0.5.
float textWidth(const Font& font, const std::string& s, float em)
{
    // Measured at a large size, where hinting rounds least.
    return font.measure(s, 400) * em / 400.0f;
}

// Both limits scale with em, so the smaller wins. A text 4 units wide at em 1 with maxWidth 2 gets
// at most 0.5.
float fittedEm(const Font& font, const std::string& s, float maxWidth, float maxCap)
{
    return std::fmin(maxCap / kCapHeight, maxWidth / textWidth(font, s, 1));
}

// Centres the height of the capitals on cy, ignoring descenders; the baseline lies half that
// height below, as y grows downwards.
Sdf centredText(const Art& art, const Font& font, const std::string& s, float cx, float cy, float em)
{
    return text(art, font, s, cx - textWidth(font, s, em) / 2, cy + kCapHeight * em / 2, em);
}

namespace {

// Averages `src` (sw x sh) over each destination pixel's footprint.
template <typename T>
std::vector<T> resample(const std::vector<T>& src, int sw, int sh, int dw, int dh)
{
    auto weightsFor = [](int s, int d) {
        // For each destination index, (source index, weight) pairs.
        std::vector<std::vector<std::pair<int, float>>> w(d);
        // Weights are the shares of the footprint each source pixel fills, so they add up to 1.
        // Going from 3 to 2, the scale is 1.5 and destination 0 takes 2/3 of source 0 and 1/3 of
        // source 1.
        float scale = static_cast<float>(s) / d;
        for (int i = 0; i < d; ++i) {
            float a = i * scale, b = (i + 1) * scale;
            for (int j = static_cast<int>(a); j < s && j < b; ++j) {
                float cover = std::fmin(b, j + 1.0f) - std::fmax(a, static_cast<float>(j));
                if (cover > 0) w[i].push_back({j, cover / scale});
            }
        }
        return w;
    };
    // Averaging along x first and then y gives the same result as the full rectangle with far
    // fewer reads.
    auto wx = weightsFor(sw, dw), wy = weightsFor(sh, dh);
    std::vector<T> rows(static_cast<size_t>(dw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < dw; ++x) {
            T sum{};
            for (auto [j, k] : wx[x]) sum = sum + src[static_cast<size_t>(y) * sw + j] * k;
            rows[static_cast<size_t>(y) * dw + x] = sum;
        }
    std::vector<T> out(static_cast<size_t>(dw) * dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            T sum{};
            for (auto [j, k] : wy[y]) sum = sum + rows[static_cast<size_t>(j) * dw + x] * k;
            out[static_cast<size_t>(y) * dw + x] = sum;
        }
    return out;
}

} // namespace

// width and height must be powers of two, or DataWriter::texture refuses the picture. An empty
// `mask` name means that no mask is written.
bool save(DataWriter& out, const Art& art, const std::string& texture, const std::string& mask, int width, int height)
{
    Image colour(width, height);
    colour.pixels = resample(art.colour, art.width, art.height, width, height);
    bool ok = out.texture(texture, colour);
    if (mask.empty()) return ok;
    std::vector<float> alpha = resample(art.alpha, art.width, art.height, width, height);
    Image maskImage(width, height);
    // The mask is inverted: black where the art is opaque, white where it is empty.
    for (size_t i = 0; i < alpha.size(); ++i) maskImage.pixels[i] = grey(1 - clamp01(alpha[i]));
    // The call stands before `ok` so that the mask is still written when the colour texture
    // failed.
    return out.texture(mask, maskImage) && ok;
}

// Lies in the plane z = 0, where y grows upwards, unlike in the art, so yTop is the larger value.
void quad(MeshBuilder& mesh, const std::string& name, const std::string& texture, const std::string& mask, float x0,
    float yTop, float x1, float yBottom)
{
    Surface s;
    s.name = name;
    s.texture = texture;
    s.alphaMap = mask;
    // With diffuse and ambient at zero, the surface shows by its emission alone and scene lights
    // do not shade the picture.
    s.diffuse = {0, 0, 0};
    s.ambient = {0, 0, 0};
    s.emissive = {1, 1, 1};
    mesh.group(name, mesh.material(s));
    // From the bottom-left corner: the picture's bottom row (t = 1) at the bottom.
    mesh.rect({x0, yBottom, 0}, {x1 - x0, 0, 0}, {0, yTop - yBottom, 0}, 0, 1, 1, 0);
}

} // namespace ui
