#include "app/statements/pdf/replacing_file_writer.h"

#include "app/core/disk_work.h"
#include "app/data/backup/durable_files.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/storage/path_guard.h"
#include "app/data/storage/storage_file_system.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::app {

QCoro::Task<std::optional<QString>> ReplacingFileWriter::write(FileWriter writeFile, QString target, QByteArray bytes)
{
    // The work and its future are locals: a temporary lambda inside the awaited expression is destroyed twice by
    // GCC 12's coroutines.
    const auto work = [writeFile, target, bytes]() -> std::optional<FileSystemError> {
        try {
            StorageFileSystem::system()->createFolder(QFileInfo(target).absolutePath());
            writeReplacing(writeFile, target, bytes);
            return std::nullopt;
        } catch (const FileSystemError &error) {
            return error;
        } catch (const std::exception &error) {
            return FileSystemError(QString::fromStdString(error.what()), target);
        }
    };
    QFuture<std::optional<FileSystemError>> written = QtConcurrent::run(diskWorkPool(), work);
    const std::optional<FileSystemError> failure = co_await written;
    if (!failure)
        co_return std::nullopt;
    qWarning().noquote() << "The document could not be written to" << target << ":" << failure->text();
    // Told in the interface's language, by the system's error number.
    co_return FileSystemErrorText::causeOf(*failure);
}

void ReplacingFileWriter::writeReplacing(const FileWriter &writeFile, const QString &target, const QByteArray &bytes)
{
    const QString partial = DurableFiles::partialPath(target);
    try {
        writeFile(partial, bytes);
        DurableFiles::rename(partial, target);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

qsizetype ReplacingFileWriter::maxNameBytes()
{
    return PathGuard::kMaxNameBytes - DurableFiles::partialPath(QString()).toUtf8().size();
}

void ReplacingFileWriter::writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QString message = QStringLiteral("Cannot write the file");
    // The system's calls themselves: each write goes to the system at once, and a refusal comes back with the
    // system's error number, which the notice turns into the reason in the interface's language.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        FileSystemError::raise(message, path, errno);
    // A drive that fills up takes what fits of a write and says nothing of the rest; the rest is written again, and
    // the system's refusal of it names the cause (no space left, a quota) instead of an unknown error.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : EIO;
            ::close(fd);
            FileSystemError::raise(message, path, code);
        }
        done += written;
    }
    if (::close(fd) != 0 && errno != EINTR)
        FileSystemError::raise(message, path, errno);
}

} // namespace quorvel::app
