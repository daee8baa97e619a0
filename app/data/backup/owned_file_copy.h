#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// A private copy of a file that another user could have planted, taken only when the file is a regular file (not a
// link, a folder or a device) that the current user owns. The checks are made on the open file, and the copy is read
// through the same descriptor, so a file swapped in after the check is never read. A backup is restored from such a
// copy: a backup folder that other users can write to cannot hand the program their file.
class OwnedFileCopy {
public:
    // Copies `source` into `target`, a new file (mode 0600) that must not exist yet. Throws BackupError (State) when
    // the source is refused, FileSystemError when it cannot be read or the copy cannot be written.
    static void copy(const QString &source, const QString &target);
    // The same on the thread pool.
    static QCoro::Task<> copyAsync(QString source, QString target);
};

} // namespace quorvel::app
