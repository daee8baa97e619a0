#include "app/data/storage/order_folder_migration_plan.h"

namespace quorvel::app {

QString statusName(OrderFolderMigrationEntryStatus status)
{
    switch (status) {
    case OrderFolderMigrationEntryStatus::ready:
        return QStringLiteral("ready");
    case OrderFolderMigrationEntryStatus::skipped:
        return QStringLiteral("skipped");
    case OrderFolderMigrationEntryStatus::error:
        return QStringLiteral("error");
    case OrderFolderMigrationEntryStatus::renamed:
        return QStringLiteral("renamed");
    case OrderFolderMigrationEntryStatus::failed:
        return QStringLiteral("failed");
    }
    return QString();
}

} // namespace quorvel::app
