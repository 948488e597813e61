#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Reads a generated file back the way a player would, in its own channel layout and
// rate, so the generator's results can be measured (tests, the sound report).
struct DecodedPcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

std::optional<DecodedPcm> decodeForCheck(const std::filesystem::path& file, std::string* error = nullptr);
