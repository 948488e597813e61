#pragma once
#include <cstdint>
#include <span>

// The 13-byte "VXL.cfg" written by the settings dialog: a sound byte, then the
// resolution, colour-depth and refresh-rate indices as signed 32-bit little-endian.
struct DisplaySettings {
    uint8_t soundEnabled = 1;
    int width = 1024;
    int height = 768;
    int bits = 32;
    int refresh = 75; // 0: the display's own rate
};

inline constexpr char kDisplaySettingsFile[] = "VXL.cfg";
inline constexpr size_t kDisplaySettingsSize = 13;

// What the game runs with when there is no settings file at all.
DisplaySettings defaultDisplaySettings();

// Maps the file's bytes. Indices outside their tables keep the defaults; a file too
// short to hold a field leaves that field out of range, and a missing sound byte
// means sound off.
DisplaySettings parseDisplaySettings(std::span<const uint8_t> bytes);
