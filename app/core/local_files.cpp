#include "app/core/local_files.h"

#include "app/core/native_path.h"
#include "engine/platform/regular_file.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <stdio.h>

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

namespace {

// A temporary name in the target's folder: hidden, and short enough for any name the target may have.
QByteArray temporaryPath(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    return folder + ".quorvel-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
}

// Removes the temporary file on every way out unless it has landed.
class TemporaryFile {
public:
    // Made with the permission bits `mode` (within the umask).
    TemporaryFile(const QByteArray &target, mode_t mode) : m_target(target)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            m_path = temporaryPath(target);
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        m_error = m_fd < 0 ? errno : 0;
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_landed && m_error == 0)
            ::unlink(m_path.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int descriptor() const { return m_fd; }
    // The error number of the creation, 0 when it was made.
    int error() const { return m_error; }

    // Writes what the file holds to the drive, gives it the permission bits `mode` when there are any and renames it
    // to the target.
    std::optional<LocalFiles::Failure> land(std::optional<mode_t> mode, LocalFiles::AtTarget atTarget)
    {
        if (mode)
            ::fchmod(m_fd, *mode);
        const int fd = m_fd;
        m_fd = -1;
        if (::fsync(fd) != 0 && errno != EINVAL) {
            const int code = errno;
            ::close(fd);
            return failure(QStringLiteral("Cannot write the copy"), code);
        }
        if (::close(fd) != 0)
            return failure(QStringLiteral("Cannot write the copy"), errno);
        if (const std::optional<LocalFiles::Failure> refused = rename(m_path, m_target, atTarget, true))
            return refused;
        m_landed = true;
        return std::nullopt;
    }

    static LocalFiles::Failure failure(const QString &what, int code) { return {code, systemError(what, code)}; }

    // Renames `from` to `to`; with AtTarget::keep never over an entry there, whatever the file system.
    static std::optional<LocalFiles::Failure> rename(const QByteArray &from, const QByteArray &to,
                                                     LocalFiles::AtTarget atTarget, bool mayLink)
    {
        const QString what = QStringLiteral("Cannot put the copy in place");
        if (atTarget == LocalFiles::AtTarget::replace) {
            if (::rename(from.constData(), to.constData()) != 0)
                return failure(what, errno);
            return std::nullopt;
        }
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return std::nullopt;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return failure(what, errno);
        // A file system without the rename that keeps what is there: a second link to the file refuses alike.
        if (mayLink) {
            if (::link(from.constData(), to.constData()) == 0) {
                ::unlink(from.constData());
                return std::nullopt;
            }
            if (errno == EEXIST)
                return failure(what, EEXIST);
        }
        // Nor links: looked at just before.
        struct stat info {};
        if (::lstat(to.constData(), &info) == 0)
            return failure(what, EEXIST);
        if (::rename(from.constData(), to.constData()) != 0)
            return failure(what, errno);
        return std::nullopt;
    }

private:
    QByteArray m_target;
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_landed = false;
};

std::optional<LocalFiles::Failure> writeFailure(int code)
{
    return TemporaryFile::failure(QStringLiteral("Cannot write the copy"), code);
}

} // namespace

std::optional<LocalFiles::Failure> LocalFiles::copyFile(const QString &source, const QString &target, AtTarget atTarget)
{
    // Opened without waiting (a pipe swapped in would otherwise hold the open until a writer comes) and checked for
    // a regular file before a byte is read.
    const engine::RegularFile from(NativePath::encode(source));
    switch (from.status()) {
    case engine::RegularFile::Status::opened:
        break;
    case engine::RegularFile::Status::cannotOpen:
        return TemporaryFile::failure(QStringLiteral("Cannot open the file"), from.error());
    case engine::RegularFile::Status::cannotRead:
        return TemporaryFile::failure(QStringLiteral("Cannot read the file"), from.error());
    case engine::RegularFile::Status::notRegular:
        return Failure{0, QStringLiteral("Not a regular file")};
    }

    TemporaryFile to(NativePath::encode(target), S_IRUSR | S_IWUSR);
    if (to.descriptor() < 0)
        return TemporaryFile::failure(QStringLiteral("Cannot create the copy"), to.error());
    QByteArray block(qsizetype(kBlock), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from.descriptor(), block.data(), kBlock);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return TemporaryFile::failure(QStringLiteral("Cannot read the file"), errno);
        }
        if (got == 0)
            break;
        if (!writeAll(to.descriptor(), block.constData(), got))
            return writeFailure(errno);
    }
    return to.land(from.permissions(), atTarget);
}

std::optional<LocalFiles::Failure> LocalFiles::writeFile(const QByteArray &bytes, const QString &target,
                                                         AtTarget atTarget)
{
    // As a new file gets them: readable by all, writable by its owner, within the umask.
    TemporaryFile to(NativePath::encode(target), 0666);
    if (to.descriptor() < 0)
        return TemporaryFile::failure(QStringLiteral("Cannot create the copy"), to.error());
    if (!writeAll(to.descriptor(), bytes.constData(), bytes.size()))
        return writeFailure(errno);
    return to.land(std::nullopt, atTarget);
}

std::variant<QString, LocalFiles::Failure> LocalFiles::makeTemporaryFolder(const QString &parent)
{
    const QByteArray folder = NativePath::encode(parent) + '/';
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray path = temporaryPath(folder);
        if (::mkdir(path.constData(), 0777) == 0)
            return NativePath::decode(path);
        if (errno != EEXIST)
            break;
    }
    return TemporaryFile::failure(QStringLiteral("Cannot create the folder"), errno);
}

std::optional<LocalFiles::Failure> LocalFiles::placeFolder(const QString &temporary, const QString &target)
{
    return TemporaryFile::rename(NativePath::encode(temporary), NativePath::encode(target), AtTarget::keep, false);
}

void LocalFiles::removeAll(const QString &path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(NativePath::encode(path).toStdString()), ignored);
}

} // namespace quorvel::app
