#include "base/binary_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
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

namespace {
const char* fileKind(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

bool writeAll(int fd, std::span<const uint8_t> bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

struct Temporary {
    int fd = -1;
    int error = 0; // the failed open's errno when fd is -1
    std::filesystem::path path;
};

// A new file beside `path` under a name no other writer can guess or share. O_EXCL
// also refuses a link planted under that name, so nothing is ever written through one.
Temporary createTemporaryBeside(const std::filesystem::path& path)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = ".";
        for (int i = 0; i < 8; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
        Temporary temporary;
        temporary.path = path;
        temporary.path += suffix + ".tmp";
        // 0644 less the umask: what creating the file the ordinary way would give.
        temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        temporary.error = errno;
        if (temporary.fd >= 0 || temporary.error != EEXIST) return temporary;
    }
    return {-1, EEXIST, {}};
}

// The file that is replaced keeps its mode, and its owner when root writes it (a
// root-owned read-only table stays so). Anyone else can give a file only to
// themselves, which their new file already is.
bool takeOverAttributes(int fd, const struct stat& previous)
{
    if (::geteuid() == 0 && ::fchown(fd, previous.st_uid, previous.st_gid) != 0) return false;
    return ::fchmod(fd, previous.st_mode & 07777) == 0;
}

// The rename is lasting only once the folder's new entry is on disk as well.
void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Without a temporary only the file itself can take the new contents: it keeps its
// owner and mode by being the same file. The new bytes go over the old ones before
// the file is cut to their length, so a file of unchanged length (the game's always
// are) needs no new space on the way. Never through a link, never into a non-file.
bool rewriteInPlace(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && writeAll(fd, bytes) &&
              ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}
} // namespace

ReadableFile openRegularFile(const std::filesystem::path& path, std::string* refusal)
{
    if (refusal) refusal->clear();
    // Without O_NONBLOCK opening a FIFO waits for a writer, for ever if none comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (refusal && errno != ENOENT && errno != ENOTDIR) *refusal = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (refusal) *refusal = std::string("not a regular file but ") + fileKind(status.st_mode);
        ::close(fd);
        return nullptr;
    }
    // Reading a regular file never waits; the flag goes so that no reader sees EAGAIN.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        if (refusal) *refusal = std::strerror(errno);
        ::close(fd);
    }
    return ReadableFile(file);
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, size_t limit, std::string* refusal)
{
    ReadableFile file = openRegularFile(path, refusal);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    while (bytes.size() < limit) {
        size_t wanted = std::min(sizeof chunk, limit - bytes.size());
        size_t got = std::fread(chunk, 1, wanted, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < wanted) break;
    }
    if (std::ferror(file.get()) != 0) {
        if (refusal) *refusal = "a read failed";
        return std::nullopt;
    }
    return bytes;
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    struct stat previous {};
    const bool replacing = ::stat(path.c_str(), &previous) == 0;
    const Temporary temporary = createTemporaryBeside(path);
    // A folder that takes no new file (read-only, full of inodes) may still hold a
    // writable file; names all taken is someone else's doing and is not worked around.
    if (temporary.fd < 0) return temporary.error != EEXIST && rewriteInPlace(path, bytes);

    bool ok = (!replacing || takeOverAttributes(temporary.fd, previous)) && writeAll(temporary.fd, bytes) &&
              ::fsync(temporary.fd) == 0;
    ok = (::close(temporary.fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.path.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.path.c_str());
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}
