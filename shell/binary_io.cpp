/*
 * Converts between integers and packed little-endian bytes, and moves whole files between memory
 * and disk. The reader's methods share one offset: each checks what remains, takes its bytes and
 * steps past them, so fields must be asked for in file order. A read that does not fit leaves the
 * offset alone, so a smaller one may still succeed after it.
 */
#include "shell/binary_io.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

std::optional<uint8_t> ByteReader::u8()
{
    if (remaining() < 1) return std::nullopt;
    return bytes_[offset_++];
}

std::optional<int16_t> ByteReader::i16()
{
    if (remaining() < 2) return std::nullopt;
    auto value = static_cast<uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return static_cast<int16_t>(value);
}

std::optional<int32_t> ByteReader::i32()
{
    if (remaining() < 4) return std::nullopt;
    uint32_t value = 0;
    // Goes from the highest byte down: 78 56 34 12 in hex becomes 0x12345678.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[offset_ + static_cast<size_t>(i)];
    offset_ += 4;
    return static_cast<int32_t>(value);
}

void appendI16(std::vector<uint8_t>& out, int16_t value)
{
    auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(bits & 0xff));
    out.push_back(static_cast<uint8_t>(bits >> 8));
}

void appendI32(std::vector<uint8_t>& out, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((bits >> (8 * i)) & 0xff));
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, size_t limit)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    while (bytes.size() < limit) {
        // Trims the last chunk to the limit; a longer file is cut there and still counts as
        // success.
        size_t wanted = std::min(sizeof chunk, limit - bytes.size());
        size_t got = std::fread(chunk, 1, wanted, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < wanted) break;
    }
    // A short read means either the end or an error, and only ferror tells them apart.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}
