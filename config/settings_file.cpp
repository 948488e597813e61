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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return DialogValues{};
    return decodeSettings(file.read(kSettingsFileSize));
}

bool writeSettingsFile(const QString& path, const DialogValues& values)
{
    const QFileInfo target(path);
    const QByteArray finalName = QFile::encodeName(target.filePath());
    QByteArray temporaryName =
        QFile::encodeName(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));

    const int fd = ::mkstemp(temporaryName.data());
    if (fd < 0) return false;
    // The new file keeps the permissions of the one it replaces.
    struct stat previous {};
    mode_t mode = ::stat(finalName.constData(), &previous) == 0 ? (previous.st_mode & 07777) : 0644;

    const QByteArray bytes = encodeSettings(values);
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (written && ::rename(temporaryName.constData(), finalName.constData()) == 0) return true;
    ::unlink(temporaryName.constData());
    return false;
}
