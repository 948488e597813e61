// The pin and its shadow. Origin at the pin's centre, 7.5 above its base.
#include <cmath>

#include "tools/assetgen/common/noise.h"
#include "tools/assetgen/world/world_parts.h"

namespace world {
namespace {

constexpr float kPinHeight = 15;

// Radius against height above the base: base 2.03 across, belly 4.766 at 4.5, neck
// about 1.8 at 10, head about 2.55 at 13.5, a domed top.
const std::vector<std::array<float, 2>> kProfile{{0.95f, 0}, {1.25f, 0.3f}, {1.85f, 1.7f}, {2.2f, 3.0f},
    {2.383f, 4.5f}, {2.25f, 5.9f}, {1.85f, 7.3f}, {1.3f, 8.6f}, {0.96f, 9.5f}, {0.9f, 10.1f},
    {1.2f, 12.4f}, {1.2735f, 13.4f}, {1.12f, 14.3f}, {0.72f, 14.85f}, {0, 15}};

Image paintPin()
{
    Image image(128, 256);
    paintEach(image, [](float u, float v) {
        float h = (1 - v) * kPinHeight;
        // Lacquered white, a shade warmer low down where the finish is thicker.
        float n = noise::fbm2(u * 8, v * 16, 5, 3, 8, 0);
        Rgb c = mix(hex(0xf4f1ea), hex(0xfdfdfb), smoothstep(0, 8, h)) * (0.98f + 0.04f * n);
        auto stripe = [&](float from, float to) { return smoothstep(from - 0.05f, from + 0.05f, h) * (1 - smoothstep(to - 0.05f, to + 0.05f, h)); };
        float red = std::fmax(stripe(9.25f, 9.75f), stripe(10.45f, 10.95f));
        c = mix(c, hex(0xc8101e), red);
        return c;
    });
    return image;
}

std::vector<std::array<float, 2>> centred(const std::vector<std::array<float, 2>>& profile, float drop)
{
    std::vector<std::array<float, 2>> out = profile;
    for (auto& p : out) p[1] -= drop;
    return out;
}

} // namespace

void writePins(DataWriter& out)
{
    out.texture("Pin.bmp", paintPin());
    {
        MeshBuilder mesh;
        mesh.group("Pin", mesh.material(textured("Pin", "Pin.bmp", 0.9f, 0.75f, 0.8f, 50)));
        // 20 sides keep the close-up on the title smooth within the pin's budget.
        mesh.lathe(centred(kProfile, kPinHeight / 2), 20, 1, 0);
        out.model("Pin.ms3d", mesh);
    }
    {
        // Flattened onto the floor by the renderer; both faces, so the silhouette is
        // whole whichever way the pin leans.
        MeshBuilder mesh;
        mesh.group("Shadow", mesh.material(shadow("PinShadow", hex(0x120c08))));
        std::vector<std::array<float, 2>> coarse{{0.95f, 0}, {2.0f, 2.0f}, {2.383f, 4.5f}, {1.9f, 7.2f},
            {0.95f, 9.8f}, {1.2f, 12.4f}, {1.2f, 14.0f}, {0, 15}};
        mesh.lathe(centred(coarse, kPinHeight / 2), 12, 1, 0);
        mesh.doubleSideCurrentGroup();
        out.model("PinShadow.ms3d", mesh);
    }
}

} // namespace world
