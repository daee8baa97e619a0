#include "app/statements/pdf/replacing_file_writer.h"

#include "app/core/disk_work.h"
#include "app/data/backup/durable_files.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/path_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace quorvel::app {

QCoro::Task<std::optional<QString>> ReplacingFileWriter::write(FileWriter writeFile, QString target, QByteArray bytes)
{
    // The work and its future are locals: a temporary lambda inside the awaited expression is destroyed twice by
    // GCC 12's coroutines.
    const auto work = [writeFile, target, bytes]() -> std::optional<QString> {
        try {
            const QString folder = QFileInfo(target).absolutePath();
            if (!QDir().mkpath(folder))
                throw FileSystemError(QStringLiteral("Cannot create the folder"), folder);
            writeReplacing(writeFile, target, bytes);
            return std::nullopt;
        } catch (const FileSystemError &error) {
            return error.text();
        } catch (const std::exception &error) {
            return QString::fromStdString(error.what());
        }
    };
    QFuture<std::optional<QString>> written = QtConcurrent::run(diskWorkPool(), work);
    co_return co_await written;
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
    QFile file(path);
    const QString message = QStringLiteral("Cannot write the file");
    // Unbuffered: each write goes to the system at once, and a refusal comes back with the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileSystemError(message, path, -1, file.errorString());
    // A drive that fills up takes what fits of a write and says nothing of the rest; the rest is written again, and
    // the system's refusal of it names the cause (no space left, a quota) instead of an unknown error.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw FileSystemError(message, path, -1, file.errorString());
        done += written;
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw FileSystemError(message, path, -1, file.errorString());
}

} // namespace quorvel::app
