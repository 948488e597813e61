#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The four values the dialog edits, as the game's "VXL.cfg" stores them: a sound
// byte, then the resolution, colour-depth and refresh-rate indices as signed 32-bit
// little-endian integers, 13 bytes in all. A radio group with nothing selected is -1.
struct DialogValues {
    int32_t useSound = 1;
    int32_t resolutionIndex = 2;
    int32_t bitDepthIndex = 1;
    int32_t refreshIndex = 3;

    bool operator==(const DialogValues&) const = default;
};

inline constexpr char kSettingsFileName[] = "VXL.cfg";
inline constexpr int kSettingsFileSize = 13;

// The file's values over the defaults: a missing file gives the defaults, and a
// short one keeps the default of every field it does not hold in full. The sound
// byte is taken as it stands (only 1 means sound on).
DialogValues decodeSettings(const QByteArray& bytes);
QByteArray encodeSettings(const DialogValues& values);

// The settings file inside `folder`. An existing file whose name differs from
// "VXL.cfg" only in letter case is the one the game reads, so that is the one used.
QString settingsFilePath(const QString& folder);

// Only a regular file is read (anything else gives the defaults), and never waited for.
DialogValues readSettingsFile(const QString& path);

// Writes the 13 bytes to a temporary file beside `path` (a fresh name, never through a
// link), syncs it and renames it over `path`, so a failed write leaves the previous
// file as it was; the file keeps its mode (and, written by root, its owner). A folder
// that takes no new file gets a writable file rewritten in place. False when anything
// failed.
bool writeSettingsFile(const QString& path, const DialogValues& values);
