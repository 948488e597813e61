#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ReadableFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file that comes from outside the program (the player's files, the data,
// the tunes) for reading. Only a regular file is taken, and the open itself never
// waits: a FIFO, a device or a folder under an expected name would otherwise hang
// the game or feed it without end. Null when refused; `refusal` then says why, except
// for a missing file, which every caller takes as the ordinary case.
ReadableFile openRegularFile(const std::filesystem::path& path, std::string* refusal = nullptr);

// The whole file, or nothing when it cannot be opened (see openRegularFile). At most
// `limit` bytes are read.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, size_t limit = 1u << 20,
                                                  std::string* refusal = nullptr);

// Replaces the file so that a crash leaves either the old contents or the new ones:
// a temporary of a name no one else uses is made beside it (never through a link),
// flushed, given the old file's mode and, for root, its owner, and renamed over it.
// A folder that takes no new file (read-only, but the file itself writable) gets the
// file rewritten in place instead, which keeps the new contents at the cost of that
// guarantee.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
