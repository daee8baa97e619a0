#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel::app {

class StorageFileSystem;

// One folder rename that may be under way: the order whose stored work-folder path lies in the folder (none for the
// rename test, whose folder no order ever names under its test name), where the folder was and where it goes.
struct PendingFolderRename {
    std::optional<qint64> orderId;
    QString from;
    QString to;

    bool operator==(const PendingFolderRename &other) const = default;
};

// What finishing the journal's renames takes: the work-folder paths to store so that the database names each order
// folder where it is, the renames those paths settle, and the renames whose folder could not be put back.
struct FolderRenameRecovery {
    QList<std::pair<qint64, QString>> paths;
    QList<PendingFolderRename> settled;
    QList<PendingFolderRename> unresolved;
};

// The list of order-folder renames under way, in a file beside the database. It is written whole and flushed before
// the first of its renames starts and emptied once the database and the disk agree on every folder again, so a
// process that ends half way (killed, crashed, the power gone) leaves behind what it was doing. recover() then
// settles each rename: an order folder found under one of its two names while the database names the other, now
// missing, one has that name stored (the database follows the disk, so a rename that was made stays made); a folder
// left under a rename test's name, which no order names, is put back. Disk work throughout: call it off the UI
// thread.
class FolderRenameJournal {
public:
    static inline const QString kFileName = QStringLiteral("order_folder_renames.journal");
    // How often a folder is tried to be put back before it is given up on for now.
    static constexpr int kPutBackTries = 3;

    explicit FolderRenameJournal(QString path);
    QString path() const { return m_path; }

    // The renames listed; none when there is no file (or one that cannot be read, which is reported).
    QList<PendingFolderRename> read() const;
    // Replaces the list; an empty list removes the file. Throws FileSystemError.
    void write(const QList<PendingFolderRename> &renames) const;

    // Renames the folder from `to` back to `from`, trying kPutBackTries times with short waits; true once it is back.
    static bool putBack(StorageFileSystem &disk, const PendingFolderRename &rename);

    // Works out how to settle the listed renames, given every order's stored work folder by id, and puts back the
    // folders left under a rename test's name. Nothing outside one folder inside `catalog` is touched or stored. The
    // list itself is left as it is: the caller writes what stays pending once the paths are stored.
    FolderRenameRecovery recover(StorageFileSystem &disk, const QHash<qint64, QString> &storedPaths,
                                 const QString &catalog) const;

private:
    QString m_path;
};

} // namespace quorvel::app
