#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvel::app {

// The few file-system calls through which the orders folder is written, so that tests can make them fail with the
// errors a real drive gives (read-only, full, refused, hanging). Every call may run on a worker thread and throws
// FileSystemError carrying the operating system's error number.
class StorageFileSystem {
public:
    virtual ~StorageFileSystem() = default;

    // Creates the folder and its missing parents; an existing folder is fine. Returns the folders it made, outermost
    // first (none of those that were there already). When a level is refused, the levels it made go again before it
    // throws.
    virtual QStringList createFolder(const QString &path) = 0;
    // Writes the bytes to the file (replacing it), flushed to disk, and closes it.
    virtual void writeFile(const QString &path, const QByteArray &bytes) = 0;
    // Deletes the file.
    virtual void removeFile(const QString &path) = 0;
    // Renames a folder within its drive. Never replaces what already lies at `to`: an existing entry there fails the
    // rename (EEXIST).
    virtual void renameFolder(const QString &from, const QString &to) = 0;
    // Flushes the folder's own entries (the names made, renamed or removed in it) to the drive, so that they outlast
    // a power cut. A file system that cannot flush a folder (EINVAL) has nothing to flush.
    virtual void syncFolder(const QString &path) = 0;

    // The real file system of this machine.
    static std::shared_ptr<StorageFileSystem> system();
};

} // namespace quorvel::app
