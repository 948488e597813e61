#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "models/model.h"

// How a model that fails to load is reported: the failure text and the path as
// given to load. The game shows a message box as well; tools and tests only write
// standard error, so nothing headless ever waits on a box.
using LoadReporter = void (*)(const std::string& path, const std::string& failure);
void reportToStandardError(const std::string& path, const std::string& failure);

// Failure texts beyond the classic four: the file's counts or indices do not fit.
inline constexpr char kCouldNotOpenText[] = "Couldn't open the model file.";
inline constexpr char kNotMs3dText[] = "Not an MS3D file.";
inline constexpr char kOldVersionText[] = "I know nothing about MS3D v1.2";
inline constexpr char kMissingParentText[] = "Unable to find parent bone in MS3D file";
inline constexpr char kTruncatedText[] = "Truncated MS3D file.";
inline constexpr char kBadIndexText[] = "Bad index in MS3D file.";
inline constexpr char kTooLargeText[] = "MS3D file too large.";
inline constexpr char kOutOfMemoryText[] = "Not enough memory for the MS3D file.";

inline constexpr size_t kMaxModelFileBytes = size_t{64} << 20;

// A model read from a MilkShape 3D file.
class Ms3dModel final : public Model {
public:
    // Reports a failure to standard error.
    bool load(const std::string& path) override;
    bool load(const std::string& path, LoadReporter report);
    // Parses bytes already in memory. Returns "" on success, else the failure text
    // (nothing is reported). A file refused before its joints leaves the model as it
    // was; a missing parent keeps what was read up to that joint; running out of
    // memory leaves the model empty.
    std::string loadFromBytes(std::span<const uint8_t> bytes);

private:
    std::string readFromBytes(std::span<const uint8_t> bytes);
};
