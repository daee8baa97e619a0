#include "app/data/storage/order_folder_migration_report.h"

#include "app/core/csv_writer.h"

#include <QDir>
#include <QSaveFile>

namespace quorvel::app {

namespace {
const CsvWriter kCsv({QLatin1Char(','), CsvWriter::Quoting::always, true});

CsvCell number(const std::optional<qint64> &value)
{
    return CsvCell::programValue(value ? QString::number(*value) : QString());
}
} // namespace

QString OrderFolderMigrationReport::formatTimestamp(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString OrderFolderMigrationReport::fileName(const QDateTime &time)
{
    return QStringLiteral("folder_migration_report_") + formatTimestamp(time) + QStringLiteral(".csv");
}

QString OrderFolderMigrationReport::field(const QString &text)
{
    return kCsv.field(CsvCell::userText(text));
}

QByteArray OrderFolderMigrationReport::content(const QList<OrderFolderMigrationEntry> &entries)
{
    QString text = kHeader + QLatin1Char('\n');
    for (const OrderFolderMigrationEntry &entry : entries) {
        // The names, paths and message carry what the user named; the numbers and the status are the program's.
        text += kCsv.line({number(entry.orderId), number(entry.orderNumber), CsvCell::userText(entry.clientName),
                           CsvCell::userText(entry.currentPath), CsvCell::userText(entry.currentFolderName),
                           CsvCell::userText(entry.newFolderName), CsvCell::userText(entry.newFolderPath),
                           CsvCell::programValue(statusName(entry.status)), CsvCell::userText(entry.message)});
    }
    return text.toUtf8();
}

std::optional<QString> OrderFolderMigrationReport::write(const QString &catalogFolder,
                                                         const QList<OrderFolderMigrationEntry> &entries,
                                                         const QDateTime &time)
{
    if (catalogFolder.isEmpty() || !QDir().mkpath(catalogFolder))
        return std::nullopt;
    const QString path = QDir(catalogFolder).filePath(fileName(time));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    const QByteArray bytes = content(entries);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return path;
}

} // namespace quorvel::app
