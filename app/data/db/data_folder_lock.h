#pragma once

#include <QString>

#include <memory>

namespace quorvel::app {

// One copy of the program works on a database at a time, whatever its runtime folder: an exclusive flock on
// "<database>.lock" beside the database file, held for as long as this object lives (and let go by the system when
// the process ends, however it ends). Claims of one file within one process share the lock.
//
// The lock is only ever a regular file of its own: a symbolic link at its name is never followed (it could lock, or
// make, a file elsewhere), and a folder, a pipe or a file this user may not open is not taken for it. A start that
// cannot hold the lock does not go on without it.
class DataFolderLock {
public:
    enum class Outcome {
        claimed,
        // Another process holds it.
        heldElsewhere,
        // The lock file cannot be made: the folder (or one above it that is to be made) may not be written.
        folderNotWritable,
        // Something stands at the lock's name that is not a regular file this user can open: a folder, a symbolic
        // link, a pipe, a file of another user.
        lockNotUsable,
        // Anything else (a read-only or full drive, a failed read or lock): `errorNumber` says what.
        unavailable,
    };

    // The lock file of a database file, in its folder's canonical path (empty while the folder is missing).
    static QString lockPathOf(const QString &databasePath);

    // Tries once, without waiting. The folder is made when it is missing. `error` says why, and `errorNumber` gives
    // the system's error number, when the outcome is not `claimed`.
    static std::unique_ptr<DataFolderLock> tryClaim(const QString &databasePath, Outcome &outcome, QString *error,
                                                    int *errorNumber = nullptr);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    QString lockPath() const { return m_lockPath; }

private:
    explicit DataFolderLock(QString lockPath) : m_lockPath(std::move(lockPath)) {}

    QString m_lockPath;
};

} // namespace quorvel::app
