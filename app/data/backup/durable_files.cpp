#include "app/data/backup/durable_files.h"

#include "app/data/storage/file_system_error.h"
#include "engine/platform/long_work.h"

#include <QFileInfo>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

void syncPath(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        FileSystemError::raise(QStringLiteral("Cannot open for flushing"), path, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        FileSystemError::raise(QStringLiteral("Cannot flush to disk"), path, error);
}

// A descriptor closed when it goes (a failed step has already said why).
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The bytes of the source into the target (created with the source's permissions, or emptied), each failure with the
// system's own error number: a drive that fills up halfway says so (ENOSPC), not a generic input/output error.
void copyBytes(const QString &source, const QString &target)
{
    const QString message = QStringLiteral("Cannot copy the file");
    Descriptor in{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        FileSystemError::raise(message, source, errno);
    struct stat info {};
    if (::fstat(in.fd, &info) != 0)
        FileSystemError::raise(message, source, errno);
    Descriptor out{
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777)};
    if (out.fd < 0)
        FileSystemError::raise(message, target, errno);
    std::vector<char> buffer(1 << 20);
    while (true) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FileSystemError::raise(message, source, errno);
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(out.fd, buffer.data() + done, size_t(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                FileSystemError::raise(message, target, errno);
            done += written;
        }
    }
    // Some file systems report a full drive only when the file is closed.
    const int fd = std::exchange(out.fd, -1);
    if (::close(fd) != 0)
        FileSystemError::raise(message, target, errno);
}

// Work done on the thread pool hands its error back here: QtConcurrent passes on only QExceptions.
template <typename T> struct Outcome {
    T value{};
    std::exception_ptr error;
};

template <typename T, typename Work> QFuture<Outcome<T>> inBackground(Work work)
{
    return QtConcurrent::run(engine::longWorkPool(), [work = std::move(work)]() mutable {
        Outcome<T> outcome;
        try {
            outcome.value = work();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
}

template <typename T> QCoro::Task<T> settle(QFuture<Outcome<T>> future)
{
    Outcome<T> outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return outcome.value;
}

QCoro::Task<> settleVoid(QFuture<Outcome<bool>> future)
{
    co_await settle(std::move(future));
}

} // namespace

QCoro::Task<> DurableFiles::copyAsync(QString source, QString target)
{
    return settleVoid(inBackground<bool>([source = std::move(source), target = std::move(target)] {
        copy(source, target);
        return true;
    }));
}

QCoro::Task<> DurableFiles::renameAsync(QString source, QString target)
{
    return settleVoid(inBackground<bool>([source = std::move(source), target = std::move(target)] {
        rename(source, target);
        return true;
    }));
}

QString DurableFiles::partialPath(const QString &target)
{
    return target + QStringLiteral(".part");
}

void DurableFiles::sync(const QString &path)
{
    syncPath(path, false);
}

void DurableFiles::rename(const QString &source, const QString &target)
{
    sync(source);
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        FileSystemError::raise(QStringLiteral("Cannot move the file into place"), target, errno);
    syncPath(QFileInfo(target).absolutePath(), true);
}

void DurableFiles::copy(const QString &source, const QString &target)
{
    const QString partial = partialPath(target);
    try {
        copyBytes(source, partial);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    try {
        rename(partial, target);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

QStringList DurableFiles::companions(const QString &databasePath)
{
    return {databasePath + QStringLiteral("-wal"), databasePath + QStringLiteral("-shm"),
            databasePath + QStringLiteral("-journal")};
}

void DurableFiles::removeCompanions(const QString &databasePath)
{
    for (const QString &path : companions(databasePath)) {
        QFile file(path);
        if (file.exists() && !file.remove())
            throw FileSystemError(QStringLiteral("Cannot delete the stale database file"), path, -1,
                                  file.errorString());
    }
}

} // namespace quorvel::app
