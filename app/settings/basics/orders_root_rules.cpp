#include "app/settings/basics/orders_root_rules.h"

#include "app/data/storage/file_manager.h"
#include "app/settings/directory_migration/directory_migration_rules.h"

#include <QDir>

namespace quorvel::app::orders_root_rules {

QString ordersRoot(const PickedFolder &picked, const QString &catalogName)
{
    if (!picked.holdsClientFolders || picked.catalogInsideHoldsClientFolders)
        return picked.path;
    const QString name = catalogName.isEmpty() ? FileManager::kDefaultCatalogName : catalogName;
    // The folder move's reading of a copy of the orders folder: its parent is the root, its name the catalog name.
    const directory_migration_rules::MigrationTarget target =
        directory_migration_rules::migrationTarget(picked.path, QString());
    // Letter case counts: on this system "orders" and "Orders" are two folders.
    if (target.newRoot.isEmpty() || target.newCatalogName != name)
        return picked.path;
    try {
        if (FileManager::catalogFolderOf(target.newRoot, name) != QDir::cleanPath(target.newCatalogFolder))
            return picked.path;
    } catch (const FileSystemError &) {
        return picked.path;
    }
    return target.newRoot;
}

} // namespace quorvel::app::orders_root_rules
