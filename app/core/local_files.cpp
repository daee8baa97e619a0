#include "app/core/local_files.h"

#include "app/core/file_descriptor.h"
#include "app/core/native_path.h"
#include "engine/platform/regular_file.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {
constexpr size_t kBlock = 256 * 1024;

QString systemError(const QString &what, int code)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
} // namespace

LocalFiles::Kind LocalFiles::kindOf(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(NativePath::encode(path).constData(), &info) != 0)
        return Kind::missing;
    if (S_ISREG(info.st_mode))
        return Kind::file;
    if (S_ISDIR(info.st_mode))
        return Kind::folder;
    return Kind::special;
}

bool LocalFiles::exists(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::lstat(NativePath::encode(path).constData(), &info) == 0;
}

bool LocalFiles::isLink(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::lstat(NativePath::encode(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QStringList LocalFiles::entryNames(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(NativePath::encode(folder).constData());
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    QStringList decoded;
    decoded.reserve(names.size());
    for (const QByteArray &name : std::as_const(names))
        decoded.append(NativePath::decode(name));
    return decoded;
}

QString LocalFiles::copyFile(const QString &source, const QString &target)
{
    // Opened without waiting (a pipe swapped in would otherwise hold the open until a writer comes) and checked for
    // a regular file before a byte is read.
    const engine::RegularFile from(NativePath::encode(source));
    switch (from.status()) {
    case engine::RegularFile::Status::opened:
        break;
    case engine::RegularFile::Status::cannotOpen:
        return systemError(QStringLiteral("Cannot open the file"), from.error());
    case engine::RegularFile::Status::cannotRead:
        return systemError(QStringLiteral("Cannot read the file"), from.error());
    case engine::RegularFile::Status::notRegular:
        return QStringLiteral("Not a regular file");
    }

    const mode_t mode = from.permissions();
    FileDescriptor to(::open(NativePath::encode(target).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode | S_IWUSR));
    if (to.get() < 0)
        return systemError(QStringLiteral("Cannot create the copy"), errno);
    QByteArray block(qsizetype(kBlock), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from.descriptor(), block.data(), kBlock);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return systemError(QStringLiteral("Cannot read the file"), errno);
        }
        if (got == 0)
            break;
        if (!writeAll(to.get(), block.constData(), got))
            return systemError(QStringLiteral("Cannot write the copy"), errno);
    }
    ::fchmod(to.get(), mode);
    if (!to.close())
        return systemError(QStringLiteral("Cannot write the copy"), errno);
    return QString();
}

} // namespace quorvel::app
