#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// Little-endian field access over byte buffers, for the game's packed files.
// A read past the end yields nothing, so a short file is read only as far as it reaches.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::optional<uint8_t> u8();
    std::optional<int16_t> i16();
    std::optional<int32_t> i32();
    size_t remaining() const { return bytes_.size() - offset_; }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

void appendI16(std::vector<uint8_t>& out, int16_t value);
void appendI32(std::vector<uint8_t>& out, int32_t value);

// The whole file, or nothing when it cannot be opened. At most `limit` bytes are read.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, size_t limit = 1u << 20);

// Writes a temporary file beside the target, flushes it to disk and renames it over
// the target, so a crash leaves either the old file or the new one, never half of one.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
