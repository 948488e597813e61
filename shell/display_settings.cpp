/*
 * Turns the settings bytes into display values. It starts from the defaults and reads the fields
 * in file order, replacing the size and rate only when their index lies inside its table.
 */
#include "shell/display_settings.h"

#include "base/binary_io.h"

#include <array>

namespace {
struct Resolution {
    int width;
    int height;
};

// The file stores positions in these tables, so reordering them changes what a saved file means:
// index 2 is 1024 x 768.
constexpr std::array<Resolution, 6> kResolutions{{{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}}};
constexpr std::array<int, 8> kRefreshRates{60, 70, 72, 75, 85, 100, 120, 0};
} // namespace

DisplaySettings defaultDisplaySettings() { return DisplaySettings{}; }

DisplaySettings parseDisplaySettings(std::span<const uint8_t> bytes)
{
    DisplaySettings settings = defaultDisplaySettings();
    ByteReader reader(bytes);
    std::optional<uint8_t> sound = reader.u8();
    std::optional<int32_t> resolution = reader.i32();
    std::optional<int32_t> depth = reader.i32();
    std::optional<int32_t> refresh = reader.i32();

    // Only exactly 1 turns sound on, so a missing byte overrides the default of 1.
    settings.soundEnabled = (sound && *sound == 1) ? 1 : 0;
    if (resolution && *resolution >= 0 && *resolution < static_cast<int32_t>(kResolutions.size())) {
        settings.width = kResolutions[static_cast<size_t>(*resolution)].width;
        settings.height = kResolutions[static_cast<size_t>(*resolution)].height;
    }
    // Only index 0 asks for 16 bits; every other value, present or not, is 32.
    settings.bits = (depth && *depth == 0) ? 16 : 32;
    // Index 7 gives 0; -1 or 8 keeps 75.
    if (refresh && *refresh >= 0 && *refresh < static_cast<int32_t>(kRefreshRates.size())) {
        settings.refresh = kRefreshRates[static_cast<size_t>(*refresh)];
    }
    return settings;
}
