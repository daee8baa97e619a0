#pragma once

#include "app/data/storage/folder_rename_journal.h"
#include "app/data/storage/order_folder_migration_plan.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

class StorageFileSystem;

// One order of a folder migration while it is planned: its entry and what the disk part of planning needs.
struct OrderFolderCandidate {
    OrderFolderMigrationEntry entry;
    // The entry's status was settled before the disk was asked (no order id, no stored path).
    bool decided = false;
    QString workFolder;
    QString orderFolder;
    // The name the rule builds and the path beside the order folder, when they could be built.
    QString newName;
    QString newPath;
    // Why no name could be built; it counts only once the work folder is found on disk.
    std::optional<QString> laterError;
};

// One ready folder of a migration: the rename and the work-folder paths the database holds before and after it.
struct OrderFolderMove {
    int entryIndex = -1;
    qint64 orderId = 0;
    PendingFolderRename rename;
    QString oldWorkFolder;
    QString newWorkFolder;
    // Listed in the journal and inside the catalog: it is tried.
    bool allowed = false;
    bool renamed = false;
    // The database holds the new work folder.
    bool stored = false;
    // Why it was not renamed, or why its new path could not be stored.
    std::optional<QString> error;
    // The disk and the database could not be brought to agree on it now; it stays listed in the journal, and the
    // next recovery has the database follow the disk.
    bool stranded = false;
};

// The moves of a migration, with the renames that the journal listed before them (left pending by an earlier run),
// which stay listed.
struct OrderFolderMoves {
    QList<OrderFolderMove> moves;
    QList<PendingFolderRename> earlier;
    // Whether the moves were listed in the journal (none is tried otherwise).
    bool listed = false;
};

// The disk side of a folder migration, run off the UI thread: checking candidates and test-renaming them, renaming
// folders and putting back those whose new path the database did not take. Every rename is listed in the journal
// before it starts and taken off once settled; none leaves the folder that holds the order folder inside the catalog.
class OrderFolderRenamer {
public:
    // The fixed texts of the plan's and the migration's entries.
    static inline const QString kNotFound = QStringLiteral("Order folder not found on disk.");
    static inline const QString kAlreadyMatches = QStringLiteral("Already matches format.");
    static inline const QString kOutsideCatalog = QStringLiteral("Order folder lies outside the orders catalog.");
    static inline const QString kDestinationExists = QStringLiteral("Destination folder already exists.");
    static inline const QString kInUse = QStringLiteral("Access denied or folder is in use.");
    static inline const QString kReady = QStringLiteral("Ready to rename.");

    OrderFolderRenamer(std::shared_ptr<StorageFileSystem> disk, QString journalPath, QString catalog);

    // The name a folder is test-renamed to: its name, "__quorvel_probe_", the time as yyyyMMdd_HHmmss, and "_1" or
    // "_2" for the second and third try (attempt 0, 1, 2).
    static QString probeName(const QString &folderName, const QDateTime &time, int attempt);
    // The message of a folder that the rename test could not put back.
    static QString strandedProbeMessage(const QString &probePath);

    // Settles every candidate not decided yet: not found, its own later error, already matching (skipped), outside
    // the catalog, destination taken, or the rename test (ready when the folder could be renamed to its probe name
    // and back). A folder that the test could not put back keeps an error naming where it is, and stays listed in
    // the journal for a later recovery.
    QList<OrderFolderCandidate> check(QList<OrderFolderCandidate> candidates, const QDateTime &now) const;

    // Lists the moves that stay inside the catalog in the journal and marks them allowed; a move outside the catalog,
    // or every move when the journal cannot be written, gets an error instead.
    OrderFolderMoves list(QList<OrderFolderMove> moves) const;
    // Renames each allowed folder; `onMoved` is told after each (on this thread).
    OrderFolderMoves rename(OrderFolderMoves made, const std::function<void(int done)> &onMoved) const;
    // Renames back each folder that was renamed while its new path was not stored (a stranded move when it cannot be),
    // flushes the folders whose entries the run changed, then leaves in the journal only what was there before and the
    // stranded moves; when a folder cannot be flushed the journal stays as it was listed.
    OrderFolderMoves settle(OrderFolderMoves made) const;

private:
    void syncFolders(const QStringList &folders) const;
    std::optional<QString> freeProbePath(const QString &orderFolder, const QString &name, const QDateTime &now) const;

    std::shared_ptr<StorageFileSystem> m_disk;
    FolderRenameJournal m_journal;
    QString m_catalog;
};

} // namespace quorvel::app
