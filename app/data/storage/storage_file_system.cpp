#include "app/data/storage/storage_file_system.h"

#include "app/data/storage/file_system_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {
bool isFolder(const QByteArray &path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

class PosixFileSystem final : public StorageFileSystem {
public:
    QStringList createFolder(const QString &path) override
    {
        QStringList made;
        const QString clean =
            QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
        // Walk down from the root, making each missing level.
        QString prefix;
        const QStringList parts = clean.split(QLatin1Char('/'));
        for (int i = 0; i < parts.size(); ++i) {
            prefix = i == 0 ? parts.at(0) : prefix + QLatin1Char('/') + parts.at(i);
            if (prefix.isEmpty())
                continue;
            const QByteArray native = QFile::encodeName(prefix);
            if (isFolder(native))
                continue;
            if (::mkdir(native.constData(), 0777) != 0) {
                const int code = errno;
                if (code == EEXIST && isFolder(native))
                    continue;
                // The levels this call made above the one refused go again, so that a failure leaves nothing behind.
                for (auto level = made.crbegin(); level != made.crend(); ++level)
                    ::rmdir(QFile::encodeName(*level).constData());
                FileSystemError::raise(QStringLiteral("Cannot create directory"), prefix, code);
            }
            made.append(prefix);
        }
        return made;
    }

    void writeFile(const QString &path, const QByteArray &bytes) override
    {
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            FileSystemError::raise(QStringLiteral("Cannot open file"), path, errno);
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const int code = errno;
                ::close(fd);
                FileSystemError::raise(QStringLiteral("Cannot write file"), path, code);
            }
            written += n;
        }
        if (::fsync(fd) != 0) {
            const int code = errno;
            ::close(fd);
            FileSystemError::raise(QStringLiteral("Cannot flush file"), path, code);
        }
        if (::close(fd) != 0)
            FileSystemError::raise(QStringLiteral("Cannot close file"), path, errno);
    }

    void syncFolder(const QString &path) override
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            FileSystemError::raise(QStringLiteral("Cannot open folder"), path, errno);
        if (::fsync(fd) != 0 && errno != EINVAL) {
            const int code = errno;
            ::close(fd);
            FileSystemError::raise(QStringLiteral("Cannot flush folder"), path, code);
        }
        ::close(fd);
    }

    void removeFile(const QString &path) override
    {
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            FileSystemError::raise(QStringLiteral("Cannot delete file"), path, errno);
    }

    void renameFolder(const QString &from, const QString &to) override
    {
        const QByteArray source = QFile::encodeName(from);
        const QByteArray target = QFile::encodeName(to);
        if (renameNoReplace(source, target) == 0)
            return;
        int code = errno;
        if (code == EINVAL || code == ENOSYS) {
            // A file system that cannot refuse to replace in the same call: look first. A plain rename would also
            // put a folder over an empty one.
            struct stat info {};
            if (::lstat(target.constData(), &info) == 0)
                code = EEXIST;
            else if (::rename(source.constData(), target.constData()) == 0)
                return;
            else
                code = errno;
        }
        FileSystemError::raise(QStringLiteral("Cannot rename folder to %1").arg(to), from, code);
    }

private:
    static int renameNoReplace(const QByteArray &from, const QByteArray &to)
    {
#ifdef RENAME_NOREPLACE
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
#else
        errno = ENOSYS;
        return -1;
#endif
    }
};
} // namespace

std::shared_ptr<StorageFileSystem> StorageFileSystem::system()
{
    static const std::shared_ptr<StorageFileSystem> posix = std::make_shared<PosixFileSystem>();
    return posix;
}

} // namespace quorvel::app
