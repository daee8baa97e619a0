#include "app/data/storage/order_folder_renamer.h"

#include "app/data/storage/file_system_error.h"
#include "app/data/storage/order_folder_bounds.h"
#include "app/data/storage/order_folder_migration_report.h"
#include "app/data/storage/storage_file_system.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

namespace quorvel::app {

namespace {
constexpr int kProbeAttempts = 3;
const QString kOutsideCatalogRefused = QStringLiteral("Folder outside the orders catalog refused");

void decide(OrderFolderCandidate &candidate, OrderFolderMigrationEntryStatus status, const QString &message)
{
    candidate.entry.status = status;
    candidate.entry.message = message;
    candidate.decided = true;
}

QString parentPathOf(const QString &folder)
{
    return folder.left(folder.lastIndexOf(QLatin1Char('/')));
}
} // namespace

OrderFolderRenamer::OrderFolderRenamer(std::shared_ptr<StorageFileSystem> disk, QString journalPath, QString catalog)
    : m_disk(std::move(disk)), m_journal(std::move(journalPath)), m_catalog(std::move(catalog))
{
}

QString OrderFolderRenamer::probeName(const QString &folderName, const QDateTime &time, int attempt)
{
    QString name = folderName + QStringLiteral("__quorvel_probe_") + OrderFolderMigrationReport::formatTimestamp(time);
    if (attempt > 0)
        name += QLatin1Char('_') + QString::number(attempt);
    return name;
}

QString OrderFolderRenamer::strandedProbeMessage(const QString &probePath)
{
    return QStringLiteral("The rename test could not put the folder back; it is now named %1.").arg(probePath);
}

std::optional<QString> OrderFolderRenamer::freeProbePath(const QString &orderFolder, const QString &name,
                                                         const QDateTime &now) const
{
    const QString holder = parentPathOf(orderFolder);
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        const QString path = holder + QLatin1Char('/') + probeName(name, now, attempt);
        if (!QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

QList<OrderFolderCandidate> OrderFolderRenamer::check(QList<OrderFolderCandidate> candidates,
                                                      const QDateTime &now) const
{
    OrderFolderBounds bounds(m_catalog);
    QList<PendingFolderRename> probes;
    QList<int> probed;
    for (int index = 0; index < candidates.size(); ++index) {
        OrderFolderCandidate &candidate = candidates[index];
        if (candidate.decided)
            continue;
        OrderFolderMigrationEntry &entry = candidate.entry;
        if (!QFileInfo(candidate.workFolder).isDir()) {
            decide(candidate, OrderFolderMigrationEntryStatus::error, kNotFound);
            continue;
        }
        if (candidate.laterError) {
            decide(candidate, OrderFolderMigrationEntryStatus::error, *candidate.laterError);
            continue;
        }
        entry.newFolderName = candidate.newName;
        entry.newFolderPath = candidate.newPath;
        if (candidate.newName == entry.currentFolderName) {
            decide(candidate, OrderFolderMigrationEntryStatus::skipped, kAlreadyMatches);
            continue;
        }
        if (!bounds.allowsRename(candidate.orderFolder, candidate.newPath)) {
            decide(candidate, OrderFolderMigrationEntryStatus::error, kOutsideCatalog);
            continue;
        }
        if (QFileInfo::exists(candidate.newPath)) {
            decide(candidate, OrderFolderMigrationEntryStatus::error, kDestinationExists);
            continue;
        }
        const std::optional<QString> probe = freeProbePath(candidate.orderFolder, entry.currentFolderName, now);
        if (!probe) {
            decide(candidate, OrderFolderMigrationEntryStatus::error, kInUse);
            continue;
        }
        PendingFolderRename rename;
        rename.from = candidate.orderFolder;
        rename.to = *probe;
        probes.append(rename);
        probed.append(index);
    }

    const QList<PendingFolderRename> earlier = m_journal.read();
    try {
        if (!probes.isEmpty())
            m_journal.write(earlier + probes);
    } catch (const FileSystemError &error) {
        for (const int index : probed)
            decide(candidates[index], OrderFolderMigrationEntryStatus::error, error.text());
        return candidates;
    }
    QList<PendingFolderRename> stranded;
    for (int k = 0; k < probes.size(); ++k) {
        OrderFolderCandidate &candidate = candidates[probed.at(k)];
        try {
            m_disk->renameFolder(probes.at(k).from, probes.at(k).to);
        } catch (const FileSystemError &error) {
            decide(candidate, OrderFolderMigrationEntryStatus::error, kInUse);
            candidate.entry.systemError = std::max(error.osErrorCode(), 0);
            continue;
        }
        if (FolderRenameJournal::putBack(*m_disk, probes.at(k))) {
            decide(candidate, OrderFolderMigrationEntryStatus::ready, kReady);
        } else {
            decide(candidate, OrderFolderMigrationEntryStatus::error, strandedProbeMessage(probes.at(k).to));
            stranded.append(probes.at(k));
        }
    }
    try {
        if (!probes.isEmpty())
            m_journal.write(earlier + stranded);
    } catch (const FileSystemError &error) {
        qWarning("[OrderFolderRenamer] %s", qPrintable(error.text()));
    }
    return candidates;
}

OrderFolderMoves OrderFolderRenamer::list(QList<OrderFolderMove> moves) const
{
    OrderFolderMoves made;
    OrderFolderBounds bounds(m_catalog);
    QList<PendingFolderRename> listed;
    for (OrderFolderMove &move : moves) {
        move.allowed = bounds.allowsRename(move.rename.from, move.rename.to);
        if (move.allowed)
            listed.append(move.rename);
        else
            move.error = kOutsideCatalogRefused;
    }
    try {
        made.earlier = m_journal.read();
        if (!listed.isEmpty()) {
            m_journal.write(made.earlier + listed);
            // The list must outlast a power cut before the first rename does.
            m_disk->syncFolder(QFileInfo(m_journal.path()).absolutePath());
        }
        made.listed = true;
    } catch (const FileSystemError &error) {
        for (OrderFolderMove &move : moves) {
            if (move.allowed)
                move.error = error.text();
            move.allowed = false;
        }
    }
    made.moves = moves;
    return made;
}

OrderFolderMoves OrderFolderRenamer::rename(OrderFolderMoves made, const std::function<void(int done)> &onMoved) const
{
    int done = 0;
    for (OrderFolderMove &move : made.moves) {
        if (move.allowed) {
            try {
                m_disk->renameFolder(move.rename.from, move.rename.to);
                move.renamed = true;
            } catch (const FileSystemError &error) {
                move.error = error.text();
            }
        }
        if (onMoved)
            onMoved(++done);
    }
    return made;
}

void OrderFolderRenamer::syncFolders(const QStringList &folders) const
{
    for (const QString &folder : folders)
        m_disk->syncFolder(folder);
}

OrderFolderMoves OrderFolderRenamer::settle(OrderFolderMoves made) const
{
    // The folders whose entries this run changed: those of every folder renamed, put back afterwards or not.
    QStringList parents;
    for (const OrderFolderMove &move : std::as_const(made.moves)) {
        if (!move.renamed && !move.stranded)
            continue;
        for (const QString &path : {move.rename.from, move.rename.to}) {
            const QString parent = QFileInfo(path).absolutePath();
            if (!parents.contains(parent))
                parents.append(parent);
        }
    }
    QList<PendingFolderRename> stranded;
    for (OrderFolderMove &move : made.moves) {
        if (move.renamed && !move.stored) {
            if (FolderRenameJournal::putBack(*m_disk, move.rename))
                move.renamed = false;
            else
                move.stranded = true;
        }
        if (move.stranded)
            stranded.append(move.rename);
    }
    if (made.listed) {
        try {
            // The renames must outlast a power cut before the list that would repair them goes: a folder's new
            // name lives in its parent's entries, which the drive may still hold in its cache. When one cannot be
            // flushed the list stays whole, and the next start checks every rename on it.
            syncFolders(parents);
            m_journal.write(made.earlier + stranded);
        } catch (const FileSystemError &error) {
            qWarning("[OrderFolderRenamer] %s", qPrintable(error.text()));
        }
    }
    return made;
}

} // namespace quorvel::app
