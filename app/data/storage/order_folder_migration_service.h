#pragma once

#include "app/data/storage/folder_rename_journal.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/order_folder_migration_plan.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace quorvel::app {

class DatabaseHelper;
class StorageFileSystem;

// Renames the folders of existing orders to a new naming rule and stores their new paths. analyze() builds a plan
// and changes nothing lasting (it test-renames each candidate folder and puts it back); migrate() carries a plan out
// and writes the CSV report into the orders catalog folder. Every rename is listed in the FolderRenameJournal before
// it starts, and the folders are renamed while the database stores their new paths; a folder whose new path the
// database did not take goes back under its old name, and a path stored for a folder that kept its name is taken
// back. A process that ends half way leaves the journal, from which recoverInterruptedRenames() (run at start and
// before each analysis) has the database name every listed folder where it is. Renames never leave the folder that
// holds the order folder, which must lie inside the orders catalog.
class OrderFolderMigrationService {
public:
    // Called on the UI thread while the folders are renamed: how many of how many are done.
    using Progress = std::function<void(int done, int total)>;

    // The real disk unless another is given.
    explicit OrderFolderMigrationService(DatabaseHelper &database, std::shared_ptr<StorageFileSystem> disk = nullptr);

    // The plan for renaming every order folder to the rule. Database errors reach the caller; an order's own trouble
    // becomes its entry's status and message.
    QCoro::Task<OrderFolderMigrationPlan> analyze(OrderFolderFormat format);
    // Renames the plan's ready folders, stores each new work-folder path and writes the report.
    QCoro::Task<OrderFolderMigrationResult> migrate(OrderFolderMigrationPlan plan, Progress progress = {});
    // Settles what a migration or an analysis that ended half way left in the journal (see FolderRenameJournal):
    // stored paths follow the folders, folders left under a test name go back. Answers the renames still pending.
    // Never throws; a failure is logged.
    QCoro::Task<QList<PendingFolderRename>> recoverInterruptedRenames();

    // The journal of the database at `databaseFile`: beside it.
    static QString journalPathFor(const QString &databaseFile);

private:
    QCoro::Task<QString> catalogOrNone();

    DatabaseHelper &m_database;
    std::shared_ptr<StorageFileSystem> m_disk;
};

} // namespace quorvel::app
