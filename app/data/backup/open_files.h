#pragma once

#include <QString>

namespace quorvel::app {

// Whether another process uses a file: it holds a lock on the bytes SQLite locks (a reader or writer in a
// transaction, whoever its user), or it has the file open (among the processes of this user, read from /proc).
class OpenFiles {
public:
    static bool isOpenElsewhere(const QString &path);
    // The lock part alone.
    static bool isLockedElsewhere(const QString &path);
};

} // namespace quorvel::app
