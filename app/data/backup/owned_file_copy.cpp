#include "app/data/backup/owned_file_copy.h"

#include "app/core/file_descriptor.h"
#include "app/data/backup/backup_error.h"
#include "app/data/storage/file_system_error.h"
#include "engine/platform/long_work.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

void writeAll(int fd, const char *data, ssize_t size, const QString &target)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FileSystemError::raise(QStringLiteral("Cannot write the copy"), target, errno);
        }
        data += written;
        size -= written;
    }
}

QCoro::Task<> settle(QFuture<std::exception_ptr> future)
{
    const std::exception_ptr error = co_await future;
    if (error)
        std::rethrow_exception(error);
}

} // namespace

void OwnedFileCopy::copy(const QString &source, const QString &target)
{
    // No link is followed, and a FIFO planted under the name cannot hold the open up.
    const FileDescriptor in(
        ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        if (errno == ELOOP)
            throw BackupError(BackupError::Kind::State, QStringLiteral("a link, not a regular file"));
        FileSystemError::raise(QStringLiteral("Cannot read the file"), source, errno);
    }
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        FileSystemError::raise(QStringLiteral("Cannot read the file"), source, errno);
    if (!S_ISREG(status.st_mode))
        throw BackupError(BackupError::Kind::State, QStringLiteral("not a regular file"));
    if (status.st_uid != ::geteuid())
        throw BackupError(BackupError::Kind::State, QStringLiteral("owned by another user"));

    FileDescriptor out(
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        FileSystemError::raise(QStringLiteral("Cannot write the copy"), target, errno);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t read = ::read(in.get(), buffer, sizeof buffer);
        if (read == 0)
            break;
        if (read < 0) {
            if (errno == EINTR)
                continue;
            FileSystemError::raise(QStringLiteral("Cannot read the file"), source, errno);
        }
        writeAll(out.get(), buffer, read, target);
    }
    if (!out.close())
        FileSystemError::raise(QStringLiteral("Cannot write the copy"), target, errno);
}

QCoro::Task<> OwnedFileCopy::copyAsync(QString source, QString target)
{
    return settle(QtConcurrent::run(engine::longWorkPool(),
                                    [source = std::move(source), target = std::move(target)]() -> std::exception_ptr {
                                        try {
                                            copy(source, target);
                                        } catch (...) {
                                            return std::current_exception();
                                        }
                                        return nullptr;
                                    }));
}

} // namespace quorvel::app
