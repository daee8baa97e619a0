#pragma once

#include <QString>

#include <memory>

namespace quorvel::app {

// One copy of the program works on a database at a time, whatever its runtime folder: an exclusive flock on
// "<database>.lock" beside the database file, held for as long as this object lives (and let go by the system when
// the process ends, however it ends). Claims of one file within one process share the lock.
class DataFolderLock {
public:
    enum class Outcome {
        claimed,
        // Another process holds it.
        heldElsewhere,
        // The lock file cannot be made or opened (a read-only or missing drive): nobody can hold it.
        unavailable,
    };

    // The lock file of a database file, in its folder's canonical path (empty while the folder is missing).
    static QString lockPathOf(const QString &databasePath);

    // Tries once, without waiting. The folder is made when it is missing. `error` says why on `unavailable`.
    static std::unique_ptr<DataFolderLock> tryClaim(const QString &databasePath, Outcome &outcome, QString *error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    QString lockPath() const { return m_lockPath; }

private:
    explicit DataFolderLock(QString lockPath) : m_lockPath(std::move(lockPath)) {}

    QString m_lockPath;
};

} // namespace quorvel::app
