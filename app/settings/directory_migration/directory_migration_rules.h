#pragma once

#include <QString>

// The path arithmetic of the orders-folder move. Paths are text: "\" and "/" both separate, a drive root is a letter
// and a colon with at most one separator after it (E:, E:\), a share root is two separators, a server, one separator
// and a share (\\nas\work). A path that begins with a single "/" is a POSIX path and keeps "/" when joined.
namespace quorvel::app::directory_migration_rules {

// The path without surrounding blanks and without trailing separators, except those of a drive root, of a share
// root (one kept) and of "/" alone.
QString trimTrailingSeparators(const QString &path);
// The trimmed path with "\" for every "/", in lower case: two spellings of one folder compare equal.
QString normalizeForCompare(const QString &path);
// Whether the trimmed path is a drive root or a share root without a separator after it.
bool isWindowsRootPath(const QString &path);
// Whether a picked folder is a whole volume, under which the orders folder keeps its name: a Windows root, a share
// root followed by one separator, or the POSIX root "/".
bool isVolumeRoot(const QString &path);
// The root when the name is blank, else root and name joined by one separator (none added when the root ends with
// one): "\" for Windows paths, "/" for POSIX paths.
QString joinCatalogRoot(const QString &root, const QString &name);
// The full path of the orders folder for a root and a catalog name: the trimmed root itself when the name is blank
// or the root already ends with the name as its last folder, else the two joined.
QString effectiveCatalogRoot(const QString &root, const QString &name);
// The folder holding a path (trimmed) and the path's last folder name, by text.
QString parentFolder(const QString &path);
QString lastComponent(const QString &path);

// Where the orders folder was and where it goes when the user picks `picked`.
struct MigrationTarget {
    QString oldCatalogFolder;
    QString newRoot;
    QString newCatalogName;
    QString newCatalogFolder;

    // The new orders folder is the old one, written differently at most.
    bool isSameLocation() const;
};
// A picked volume root keeps the catalog name (the orders folder is expected under its old name there); any other
// picked folder is the orders folder itself: its parent becomes the root and its name the catalog name.
MigrationTarget migrationTarget(const QString &picked, const QString &oldRoot, const QString &catalogName);

} // namespace quorvel::app::directory_migration_rules
