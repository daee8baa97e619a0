#pragma once

#include "app/data/storage/order_folder_migration_plan.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

// The CSV report of a folder migration: "folder_migration_report_<yyyyMMdd_HHmmss>.csv" in the orders catalog
// folder, a header line and one line per entry with every field quoted.
class OrderFolderMigrationReport {
public:
    static inline const QString kHeader = QStringLiteral(
        "order_id,order_number,client_name,current_path,current_root,new_root,new_root_path,status,message");

    // yyyyMMdd_HHmmss of a local time: the report's name and the rename test's probe names carry it.
    static QString formatTimestamp(const QDateTime &time);
    static QString fileName(const QDateTime &time);

    // The whole file as UTF-8: the header unquoted, then the entries in their order; every field of an entry between
    // double quotes, a double quote inside it doubled and a line feed written as a blank; each line ends with "\n".
    // A name, path or message that a spreadsheet would run as a formula gets an apostrophe before it (CsvWriter).
    static QByteArray content(const QList<OrderFolderMigrationEntry> &entries);
    // A text field of an entry as written.
    static QString field(const QString &text);

    // Writes the report whole into the catalog folder (made with its parents when missing), replacing a report of the
    // same name; the path written, or nothing when any step failed. Disk work: call it off the UI thread.
    static std::optional<QString> write(const QString &catalogFolder, const QList<OrderFolderMigrationEntry> &entries,
                                        const QDateTime &time);
};

} // namespace quorvel::app
