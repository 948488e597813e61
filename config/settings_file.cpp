#include "config/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A field is taken only when the file holds all four of its bytes.
void readIndex(const QByteArray& bytes, int offset, int32_t& field)
{
    if (bytes.size() < offset + 4) return;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    field = static_cast<int32_t>(value);
}

// Short writes are continued; any error (a full disk, a size limit) is a failure.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// A folder that takes no new file may still hold a writable settings file: it is
// then rewritten where it is, new bytes over the old before the cut (the file's
// length never changes, so no new space is needed on the way). Never through a link.
bool rewriteInPlace(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool written = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && writeAll(fd, bytes) &&
                   ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    return written;
}

// The rename lasts only once the folder's new entry is on disk as well.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void appendIndex(QByteArray& out, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((bits >> (8 * i)) & 0xff));
}
} // namespace

DialogValues decodeSettings(const QByteArray& bytes)
{
    DialogValues values;
    if (bytes.size() >= 1) values.useSound = static_cast<uint8_t>(bytes[0]);
    readIndex(bytes, 1, values.resolutionIndex);
    readIndex(bytes, 5, values.bitDepthIndex);
    readIndex(bytes, 9, values.refreshIndex);
    return values;
}

QByteArray encodeSettings(const DialogValues& values)
{
    QByteArray out;
    out.append(static_cast<char>(values.useSound & 0xff));
    appendIndex(out, values.resolutionIndex);
    appendIndex(out, values.bitDepthIndex);
    appendIndex(out, values.refreshIndex);
    return out;
}

QString settingsFilePath(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists(kSettingsFileName)) return dir.filePath(kSettingsFileName);
    // Name order, as the game's own lookup goes, so both pick the same file.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(QLatin1String(kSettingsFileName), Qt::CaseInsensitive) == 0) return dir.filePath(name);
    }
    return dir.filePath(kSettingsFileName);
}

DialogValues readSettingsFile(const QString& path)
{
    // Opened without waiting and read only when it is a regular file: a FIFO under the
    // name would hang the dialog, a device would feed it without end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return DialogValues{};
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return DialogValues{};
    }
    return decodeSettings(file.read(kSettingsFileSize));
}

bool writeSettingsFile(const QString& path, const DialogValues& values)
{
    const QFileInfo target(path);
    const QByteArray finalName = QFile::encodeName(target.filePath());
    QByteArray temporaryName =
        QFile::encodeName(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    const QByteArray bytes = encodeSettings(values);

    // mkstemp creates exclusively, so a link planted under the name is never followed.
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0) return errno != EEXIST && rewriteInPlace(finalName, bytes);
    // The new file keeps the permissions of the one it replaces, and for root its owner.
    struct stat previous {};
    const bool replacing = ::stat(finalName.constData(), &previous) == 0;
    const mode_t mode = replacing ? (previous.st_mode & 07777) : 0644;
    bool written = (!replacing || ::geteuid() != 0 || ::fchown(fd, previous.st_uid, previous.st_gid) == 0) &&
                   ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (written && ::rename(temporaryName.constData(), finalName.constData()) == 0) {
        syncFolder(QFile::encodeName(target.dir().path()));
        return true;
    }
    ::unlink(temporaryName.constData());
    return false;
}
