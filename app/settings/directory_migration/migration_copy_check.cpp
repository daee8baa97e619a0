#include "app/settings/directory_migration/migration_copy_check.h"

#include "app/settings/directory_migration/directory_migration_rules.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::app {

namespace migration_rules = directory_migration_rules;

namespace {

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

// Counts the folder when it is not at its new place but should be.
void lookFor(const MovedFolder &folder, bool oldCatalogGone, MigrationCopyCheck::Missing &found)
{
    ++found.checked;
    if (isFolder(folder.to) || !(oldCatalogGone || isFolder(folder.from)))
        return;
    if (found.missing == 0)
        found.first = folder.to;
    ++found.missing;
}

} // namespace

MigrationCopyCheck::Place MigrationCopyCheck::locate(const QString &picked, const QString &catalogFolder)
{
    Place place;
    const QString folder = QDir::cleanPath(migration_rules::trimTrailingSeparators(picked));
    const QString name = migration_rules::lastComponent(catalogFolder);
    const QString inside = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (!name.isEmpty() && isFolder(inside))
        place.candidates.append(inside);
    place.candidates.append(folder);
    for (const QString &candidate : std::as_const(place.candidates))
        place.inUse = place.inUse || isSameFolder(candidate, catalogFolder);
    return place;
}

MigrationCopyCheck::Missing MigrationCopyCheck::missing(const FoldersToMove &folders, const QString &oldCatalogFolder)
{
    const bool oldCatalogGone = !isFolder(oldCatalogFolder);
    Missing found;
    for (const MovedFolder &client : folders.clients)
        lookFor(client, oldCatalogGone, found);
    for (const qsizetype at : migration_rules::spreadSample(folders.orders.size(), kOrderSample))
        lookFor(folders.orders.at(at), oldCatalogGone, found);
    return found;
}

bool MigrationCopyCheck::isSameFolder(const QString &a, const QString &b)
{
    if (migration_rules::normalizeForCompare(a) == migration_rules::normalizeForCompare(b))
        return true;
    const QString resolvedA = QFileInfo(a).canonicalFilePath();
    return !resolvedA.isEmpty() && resolvedA == QFileInfo(b).canonicalFilePath();
}

} // namespace quorvel::app
