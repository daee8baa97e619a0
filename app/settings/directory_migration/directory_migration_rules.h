#pragma once

#include <QList>
#include <QString>

// The path arithmetic of the orders-folder move. Paths are text: "\" and "/" both separate, a drive root is a letter
// and a colon with at most one separator after it (E:, E:\), a share root is two separators, a server, one separator
// and a share (\\nas\work).
namespace quorvel::app::directory_migration_rules {

// The path without surrounding blanks and without trailing separators, except those of a drive root, of a share
// root (one kept) and of "/" alone.
QString trimTrailingSeparators(const QString &path);
// The trimmed path with "\" for every "/": two spellings of one folder compare equal. Letter case is kept, as the
// file systems here keep it: "usb2" and "USB2" are two folders.
QString normalizeForCompare(const QString &path);
// The folder holding a path (trimmed) and the path's last folder name, by text.
QString parentFolder(const QString &path);
QString lastComponent(const QString &path);

// Where the orders folder was and where it goes.
struct MigrationTarget {
    QString oldCatalogFolder;
    QString newRoot;
    QString newCatalogName;
    QString newCatalogFolder;
};
// The move to the copy of the orders folder at `newCatalogFolder`: its parent becomes the root and its name the
// catalog name, so that the folders built afterwards (root and catalog name joined) land in the copy.
MigrationTarget migrationTarget(const QString &newCatalogFolder, const QString &oldCatalogFolder);

// Which of `count` items to look at when at most `bound` may be: all of them, or `bound` spread evenly from the
// first to the last. Ascending positions.
QList<qsizetype> spreadSample(qsizetype count, qsizetype bound);

} // namespace quorvel::app::directory_migration_rules
