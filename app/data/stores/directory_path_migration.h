#pragma once

#include "app/data/stores/directory_migration_result.h"
#include "engine/db/database.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

class SettingsStore;

// One way a stored path may begin with the old catalog folder, and what takes its place.
struct PathMigrationCandidate {
    QString oldPrefix;
    QString newPrefix;

    friend bool operator==(const PathMigrationCandidate &, const PathMigrationCandidate &) = default;
};

// A stored folder that a move rewrites: where its path points now and where it will point.
struct MovedFolder {
    QString from;
    QString to;

    friend bool operator==(const MovedFolder &, const MovedFolder &) = default;
};

// The stored folders a move would rewrite that ought to be found in the new place: the client folders, and the work
// folders of orders neither deleted nor archived (a deleted order's folder was renamed, an archived one's is gone
// from the catalog). Each list in the order of the rows' ids.
struct FoldersToMove {
    QList<MovedFolder> clients;
    QList<MovedFolder> orders;
};

// After the user moved the orders catalog folder elsewhere, rewrites the beginning of every stored order work
// folder (zlecenie.sciezka_katalogu) and client folder (klient.directory_path) from the old catalog folder to the
// new one, and stores the new root folder and catalog name as settings, all in one transaction. Nothing on disk
// changes.
//
// A stored path moves when it is the old catalog folder itself or lies inside it: the old folder's path, letter
// case aside, followed by the end of the text or a separator. A sibling whose name merely begins with the same
// letters ("Orders2" beside "Orders") stays. Each path is rewritten once, by the first form of the old folder it
// matches, and exactly one separator joins the new folder and the rest of the path; the rest keeps the separators
// it was stored with.
class DirectoryPathMigration {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    DirectoryPathMigration(DatabaseProvider database, SettingsStore &settings);

    // Returns the rows rewritten; old and new catalog paths that are the same text change nothing, not even the
    // settings. Any failure rolls everything back and reaches the caller. The settings cache holds the new
    // directory_path and catalog_name once it returns.
    QCoro::Task<DirectoryMigrationResult> migrateDirectoryPaths(QString newPath, QString newCatalogName,
                                                                QString newRoot, QString oldPath);

    // What migrateDirectoryPaths with these two paths would rewrite, read without writing anything, so that the new
    // place can be looked at first. Old and new paths that are the same text rewrite nothing.
    QCoro::Task<FoldersToMove> foldersToMove(QString newPath, QString oldPath);

    // The forms of the old folder to look for, each with its replacement, in the order they are tried: the paths
    // as given (trailing separators trimmed), then written with "\" only, then with "/" only; a form equal to an
    // earlier one or empty is left out.
    static QList<PathMigrationCandidate> buildPathMigrationCandidates(const QString &newPath, const QString &oldPath);
    // The path without surrounding blanks and without trailing separators, except the separator of a drive root
    // ("D:\" stays).
    static QString trimTrailingSeparators(const QString &path);
    // The trimmed path with every run of "\" and "/" written as one `separator`; a network path keeps its two
    // leading separators.
    static QString normalizeSeparators(const QString &path, QChar separator);
    // The stored path rewritten by the first candidate that it lies under, or nothing when none does.
    static std::optional<QString> migratedPath(const QString &stored, const QList<PathMigrationCandidate> &candidates);

private:
    DatabaseProvider m_database;
    SettingsStore &m_settings;
};

} // namespace quorvel::app
