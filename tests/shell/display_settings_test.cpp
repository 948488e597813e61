/*
 * Checks how the bytes of a settings file turn into sound, resolution, colour depth and refresh
 * rate. Each table row goes through parseDisplaySettings and is compared field by field, with
 * valid indexes, out-of-range ones and files that are too short or too long. A separate test pins
 * the defaults, which are made without any bytes.
 */
#include "shell/display_settings.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
struct SettingsCase {
    const char* name;
    std::vector<uint8_t> bytes;
    DisplaySettings expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SettingsCase.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class DisplaySettingsTable : public testing::TestWithParam<SettingsCase> {};

TEST_P(DisplaySettingsTable, MapsBytesToMode)
{
    const SettingsCase& c = GetParam();
    DisplaySettings s = parseDisplaySettings(c.bytes);
    EXPECT_EQ(s.soundEnabled, c.expected.soundEnabled);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.bits, c.expected.bits);
    EXPECT_EQ(s.refresh, c.expected.refresh);
}

// Byte 0 is the sound flag; three four-byte little-endian indexes follow, for resolution, depth
// and refresh. LargestModeSoundOff holds 0, 5, 1, 6 and gives sound off, 1600x1200, 32 bits, 120.
// A bad index falls back on its own to 1024x768, 32 or 75. In CutBeforeRefresh the lone refresh
// byte 2 does not count as index 2, which would give 72.
INSTANTIATE_TEST_SUITE_P(
    Files, DisplaySettingsTable,
    testing::Values(
        SettingsCase{"SmallestModeNoRefresh", {1, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}, {1, 640, 480, 16, 0}},
        SettingsCase{"LargestModeSoundOff", {0, 5, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0}, {0, 1600, 1200, 32, 120}},
        SettingsCase{"AllOutOfRange", {2, 9, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0}, {0, 1024, 768, 32, 75}},
        SettingsCase{"NoResolutionChosen", {1, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 3, 0, 0, 0}, {1, 1024, 768, 32, 75}},
        SettingsCase{"NegativeRefresh", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}, {1, 800, 600, 16, 75}},
        SettingsCase{"EveryRefreshIndex4", {1, 3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}, {1, 1152, 864, 32, 85}},
        SettingsCase{"Resolution4Refresh5", {1, 4, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {1, 1280, 1024, 16, 100}},
        SettingsCase{"Refresh1And2", {1, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {1, 1024, 768, 32, 70}},
        // Short files: what is missing counts as out of range, a missing sound byte as off.
        SettingsCase{"Empty", {}, {0, 1024, 768, 32, 75}},
        SettingsCase{"OnlySound", {1}, {1, 1024, 768, 32, 75}},
        SettingsCase{"CutInsideResolution", {1, 0, 0}, {1, 1024, 768, 32, 75}},
        SettingsCase{"CutBeforeRefresh", {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {1, 640, 480, 16, 75}},
        // Extra bytes after the thirteen are ignored.
        SettingsCase{"Long", {1, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 9, 9}, {1, 800, 600, 32, 72}}),
    [](const testing::TestParamInfo<SettingsCase>& param) { return std::string(param.param.name); });

TEST(DisplaySettings, DefaultsAreSoundOnAndTheMiddleMode)
{
    // Only the sound differs from what an empty file parses to: on here, off there.
    DisplaySettings s = defaultDisplaySettings();
    EXPECT_EQ(s.soundEnabled, 1);
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 768);
    EXPECT_EQ(s.bits, 32);
    EXPECT_EQ(s.refresh, 75);
}
} // namespace
