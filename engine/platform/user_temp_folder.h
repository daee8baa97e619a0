#pragma once

#include <QIODevice>
#include <QString>

class QFile;

namespace quorvel::engine {

// The user's private temporary folder: mode file, start-up log and host log live here, never at a
// fixed name in the shared /tmp. $XDG_RUNTIME_DIR when it is set (and ours), else a folder
// "quorvel-<uid>" in the system's temporary folder, created with mode 0700; a folder of that name
// that belongs to another user is refused. Our folder found open to others is closed to them and
// emptied first: anything in it may have been planted.
class UserTempFolder {
public:
    // The folder, or an empty text when no private folder can be had.
    static QString path();
    // A file in that folder, or an empty text when there is none.
    static QString filePath(const QString &name);

    // Opens the file `name` of the folder without following a link, and refuses anything but a regular file of
    // this user with a single name: a link, a FIFO, a folder, another user's file, a second name of some other
    // file. Writing creates a missing file with mode 0600; Truncate empties the file only once it passed. On
    // failure `error` (when given) tells why.
    static bool open(QFile &file, const QString &name, QIODevice::OpenMode mode, QString *error = nullptr);
    // Whether path is, without following a link, a regular file of this user with a single name.
    static bool isOwnFile(const QString &path);
};

} // namespace quorvel::engine
