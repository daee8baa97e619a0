#include "app/data/storage/folder_rename_journal.h"

#include "app/data/storage/file_system_error.h"
#include "app/data/storage/order_folder_bounds.h"
#include "app/data/storage/storage_file_system.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace quorvel::app {

namespace {
// The file: this mark, the number of renames, then each rename (order or none, from, to) in Qt's data stream form.
constexpr quint32 kMagic = 0x51464a31; // "QFJ1"
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Between the tries of putting a folder back: long enough for a scanner or a preview that holds it to let go.
constexpr std::chrono::milliseconds kPutBackWaits[] = {std::chrono::milliseconds(50), std::chrono::milliseconds(250)};

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

QString holderOf(const QString &workFolder)
{
    return QFileInfo(QDir::cleanPath(workFolder)).absolutePath();
}
} // namespace

FolderRenameJournal::FolderRenameJournal(QString path) : m_path(std::move(path)) {}

QList<PendingFolderRename> FolderRenameJournal::read() const
{
    QFile file(m_path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    QList<PendingFolderRename> renames;
    for (quint32 index = 0; magic == kMagic && index < count && in.status() == QDataStream::Ok; ++index) {
        bool ofOrder = false;
        qint64 orderId = 0;
        PendingFolderRename rename;
        in >> ofOrder >> orderId >> rename.from >> rename.to;
        if (ofOrder)
            rename.orderId = orderId;
        renames.append(rename);
    }
    if (magic != kMagic || in.status() != QDataStream::Ok) {
        qWarning("[FolderRenameJournal] unreadable list of folder renames: %s", qPrintable(m_path));
        return {};
    }
    return renames;
}

void FolderRenameJournal::write(const QList<PendingFolderRename> &renames) const
{
    if (renames.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path))
            throw FileSystemError(QStringLiteral("Cannot remove the list of folder renames"), m_path);
        return;
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << kMagic << quint32(renames.size());
        for (const PendingFolderRename &rename : renames)
            out << rename.orderId.has_value() << rename.orderId.value_or(0) << rename.from << rename.to;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(QStringLiteral("Cannot write the list of folder renames"), m_path, -1,
                              file.errorString());
}

bool FolderRenameJournal::putBack(StorageFileSystem &disk, const PendingFolderRename &rename)
{
    for (int attempt = 0; attempt < kPutBackTries; ++attempt) {
        if (attempt > 0)
            QThread::msleep(quint64(kPutBackWaits[std::min<int>(attempt - 1, std::size(kPutBackWaits) - 1)].count()));
        try {
            disk.renameFolder(rename.to, rename.from);
            return true;
        } catch (const FileSystemError &error) {
            qWarning("[FolderRenameJournal] cannot put %s back to %s: %s", qPrintable(rename.to),
                     qPrintable(rename.from), qPrintable(error.text()));
        }
    }
    return false;
}

FolderRenameRecovery FolderRenameJournal::recover(StorageFileSystem &disk, const QHash<qint64, QString> &storedPaths,
                                                  const QString &catalog) const
{
    FolderRenameRecovery recovery;
    OrderFolderBounds bounds(catalog);
    for (const PendingFolderRename &rename : read()) {
        if (!bounds.allowsRename(rename.from, rename.to)) {
            qWarning("[FolderRenameJournal] left alone outside the orders catalog: %s", qPrintable(rename.to));
            continue;
        }
        if (!rename.orderId) {
            // A rename test's folder: no order names it under its test name.
            if (isFolder(rename.from) || !isFolder(rename.to))
                continue;
            if (putBack(disk, rename))
                qInfo("[FolderRenameJournal] put %s back to %s", qPrintable(rename.to), qPrintable(rename.from));
            else
                recovery.unresolved.append(rename);
            continue;
        }
        const auto stored = storedPaths.constFind(*rename.orderId);
        if (stored == storedPaths.constEnd() || stored->isEmpty())
            continue;
        const QString holder = holderOf(*stored);
        const QString workName = QFileInfo(QDir::cleanPath(*stored)).fileName();
        // The database names the folder by the name it no longer has, and the folder is there under the other.
        if (holder == rename.from && !isFolder(rename.from) && isFolder(rename.to)) {
            recovery.paths.append(std::make_pair(*rename.orderId, rename.to + QLatin1Char('/') + workName));
            recovery.settled.append(rename);
        } else if (holder == rename.to && !isFolder(rename.to) && isFolder(rename.from)) {
            recovery.paths.append(std::make_pair(*rename.orderId, rename.from + QLatin1Char('/') + workName));
            recovery.settled.append(rename);
        }
    }
    return recovery;
}

} // namespace quorvel::app
