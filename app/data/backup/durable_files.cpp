#include "app/data/backup/durable_files.h"

#include "app/data/storage/file_system_error.h"

#include <QFileInfo>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

[[noreturn]] void failWith(const QString &message, const QString &path, int error)
{
    throw FileSystemError(message, path, error, QString::fromLocal8Bit(std::strerror(error)));
}

void syncPath(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        failWith(QStringLiteral("Cannot open for flushing"), path, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        failWith(QStringLiteral("Cannot flush to disk"), path, error);
}

// Work done on the thread pool hands its error back here: QtConcurrent passes on only QExceptions.
template <typename T> struct Outcome {
    T value{};
    std::exception_ptr error;
};

template <typename T, typename Work> QFuture<Outcome<T>> inBackground(Work work)
{
    return QtConcurrent::run([work = std::move(work)]() mutable {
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
        failWith(QStringLiteral("Cannot move the file into place"), target, errno);
    syncPath(QFileInfo(target).absolutePath(), true);
}

void DurableFiles::copy(const QString &source, const QString &target)
{
    const QString partial = partialPath(target);
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(source).toStdString()),
                               std::filesystem::path(QFile::encodeName(partial).toStdString()),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        QFile::remove(partial);
        failWith(QStringLiteral("Cannot copy the file"), source, error.value());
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
