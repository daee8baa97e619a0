#pragma once

#include "app/data/storage/file_system_error.h"
#include "app/data/storage/storage_file_system.h"

#include <QHash>
#include <QMutex>
#include <QSemaphore>

#include <atomic>
#include <memory>
#include <optional>

namespace quorvel::tests {

// The real disk, with file writes that can be made to fail with a given system error (as a read-only or full drive
// does) or to hang until released (as a sleeping drive does). Counts the writes and the deletions.
class ScriptedDisk final : public app::StorageFileSystem {
public:
    QStringList createFolder(const QString &path) override;
    void writeFile(const QString &path, const QByteArray &bytes) override;
    void removeFile(const QString &path) override;
    void renameFolder(const QString &from, const QString &to) override;
    void syncFolder(const QString &path) override;

    // Every later write fails with this error; none: writes go through.
    void failWith(std::optional<app::FileSystemError> error);
    // The next `times` renames of the folder `from` (-1: every one), or onto the path `to`, are refused (EACCES, or
    // the error given), as for a folder that another program holds open or a parent folder that may not be written.
    void refuseRenamesFrom(const QString &from, int times = -1, int code = 0);
    void refuseRenamesOnto(const QString &to, int times = -1);
    int renames() const { return m_renames; }
    // Every later making of a folder inside `parent` (at any depth) fails with this system error, as in a folder
    // that may not be written or on a read-only drive.
    void refuseFoldersIn(const QString &parent, int code);
    // The folders flushed so far, in order.
    QStringList syncedFolders() const;
    // Every later flush of this folder fails with EIO.
    void failSyncsOf(const QString &folder);
    // Starts a storage test afresh: a new database under base + "/db", the orders root base + "/root" as the
    // configured directory, and the storage probe (its cache cleared) writing through a new scripted disk.
    static std::shared_ptr<ScriptedDisk> useForFreshStorage(const QString &base);
    // Shorthand: writes fail as on a read-only drive (EROFS).
    void makeReadOnly(bool readOnly);
    void setHanging(bool hanging) { m_hang = hanging; }
    // Lets one hanging write go on.
    void release() { m_release.release(); }

    QString lastFile() const;
    QByteArray lastContent() const;
    std::optional<app::FileSystemError> failure() const;
    int writes() const { return m_writes; }
    int removals() const { return m_removals; }

private:
    mutable QMutex m_mutex;
    QString m_lastFile;
    QByteArray m_lastContent;
    std::optional<app::FileSystemError> m_failure;
    QSemaphore m_release;
    std::atomic<bool> m_hang{false};
    std::atomic<int> m_writes{0};
    std::atomic<int> m_removals{0};
    std::atomic<int> m_renames{0};
    QString m_failingSync;
    QStringList m_synced;
    QHash<QString, int> m_refusedFrom;
    QHash<QString, int> m_refusedOnto;
    QHash<QString, int> m_refusedParents;
    QHash<QString, int> m_refusalCodes;
};

} // namespace quorvel::tests
