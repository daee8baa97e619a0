#include "app/settings/directory_migration/migration_copy_check.h"

#include "app/settings/directory_migration/directory_migration_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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
    // Two existing paths are one folder when the file system says so: the same folder through links, or two
    // spellings on a drive that ignores case.
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace quorvel::app
