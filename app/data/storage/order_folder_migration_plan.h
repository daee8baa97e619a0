#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// What became of one order's folder: planned (ready, skipped, error), then carried out (renamed, failed).
enum class OrderFolderMigrationEntryStatus { ready, skipped, error, renamed, failed };

// The status as the report writes it: its name ("ready", "renamed", ...).
QString statusName(OrderFolderMigrationEntryStatus status);

// One order of a folder migration, in the report's column order.
struct OrderFolderMigrationEntry {
    std::optional<qint64> orderId;
    std::optional<qint64> orderNumber;
    QString clientName;
    // The stored work-folder path; the migration never changes it in the entry.
    QString currentPath;
    // The name of the order folder (the work folder's parent); empty when the path is.
    QString currentFolderName;
    QString newFolderName;
    // The order folder's parent joined with the new name; empty for most errors.
    QString newFolderPath;
    OrderFolderMigrationEntryStatus status = OrderFolderMigrationEntryStatus::error;
    // A fixed English text, or the text of an error.
    QString message;
    // The system's error number when the disk refused the folder's rename test; 0 otherwise.
    int systemError = 0;
};

// An entry that did not go well: its order number and message.
struct OrderFolderMigrationIssue {
    std::optional<qint64> orderNumber;
    QString message;
};

// The folders of every order and what renaming them to a rule would do, in the order the orders were read.
struct OrderFolderMigrationPlan {
    QList<OrderFolderMigrationEntry> entries;
    int readyCount = 0;
    int skippedCount = 0;
    int errorCount = 0;
    QList<OrderFolderMigrationIssue> issues;
};

// What carrying out a plan did: every entry as carried out, the plan's issues followed by the migration's own, and
// the report written (none when writing it failed).
struct OrderFolderMigrationResult {
    QList<OrderFolderMigrationEntry> entries;
    int renamedCount = 0;
    int skippedCount = 0;
    int failedCount = 0;
    QList<OrderFolderMigrationIssue> issues;
    std::optional<QString> reportPath;
};

} // namespace quorvel::app
