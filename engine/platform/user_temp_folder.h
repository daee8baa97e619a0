#pragma once

#include <QString>

namespace quorvel::engine {

// The user's private temporary folder: mode file, start-up log and host log live here, never at a
// fixed name in the shared /tmp. $XDG_RUNTIME_DIR when it is set (and ours), else a folder
// "quorvel-<uid>" in the system's temporary folder, created with mode 0700; a folder of that name
// that belongs to another user is refused.
class UserTempFolder {
public:
    // The folder, or an empty text when no private folder can be had.
    static QString path();
    // A file in that folder, or an empty text when there is none.
    static QString filePath(const QString &name);
};

} // namespace quorvel::engine
