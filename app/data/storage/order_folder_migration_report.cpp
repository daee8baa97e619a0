#include "app/data/storage/order_folder_migration_report.h"

#include <QDir>
#include <QSaveFile>

namespace quorvel::app {

namespace {
QString number(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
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
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    inner.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray OrderFolderMigrationReport::content(const QList<OrderFolderMigrationEntry> &entries)
{
    QString text = kHeader + QLatin1Char('\n');
    for (const OrderFolderMigrationEntry &entry : entries) {
        const QStringList fields{number(entry.orderId), number(entry.orderNumber), entry.clientName,
                                 entry.currentPath,     entry.currentFolderName,   entry.newFolderName,
                                 entry.newFolderPath,   statusName(entry.status),  entry.message};
        QStringList quoted;
        for (const QString &value : fields)
            quoted.append(field(value));
        text += quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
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
