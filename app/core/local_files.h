#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::app {

// The plain system calls behind copying what the user dropped, on paths in NativePath's form (so a name that is not
// UTF-8 is reached by its own bytes). Only regular files are ever opened: a named pipe, a socket or a device would
// hold an open() or a read() for as long as nobody writes to it, and a drop must never wait on one.
// For the disk threads: every call may block on a slow drive.
class LocalFiles {
public:
    enum class Kind {
        missing, // nothing there, or a link to nothing
        file,    // a regular file
        folder,
        special, // a named pipe, a socket or a device
    };

    // What stands at the path, through links.
    static Kind kindOf(const QString &path);
    static bool isLink(const QString &path);
    // Whether there is an entry at the path, a link to nothing included.
    static bool exists(const QString &path);

    // The names in the folder (without "." and ".."), sorted by their bytes; none for a folder that cannot be read.
    static QStringList entryNames(const QString &folder);

    // Copies the regular file at `source` (through a link) to `target`, replacing a file there, with the source's
    // permission bits. A source that is no regular file when it is opened (swapped since it was looked at) is
    // refused without waiting on it. The empty text when copied, else why not.
    static QString copyFile(const QString &source, const QString &target);
};

} // namespace quorvel::app
