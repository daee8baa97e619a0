#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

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

    // What a copy does when an entry has come to stand at its target by the time it lands.
    enum class AtTarget {
        keep,    // the copy is refused (EEXIST) and the entry stays
        replace, // the copy takes the place of a file or a link there (never of a folder)
    };

    // Why a copy failed: the system's error number (0 when there was none to give) and a sentence for the log.
    struct Failure {
        int code = 0;
        QString text;
    };

    // Copies the regular file at `source` (through a link) to `target`, with the source's permission bits. The copy
    // is written under a temporary name in the target's folder and renamed to the target only once it is whole, so
    // a copy that fails (a full or read-only drive, access denied) leaves nothing behind, neither under the target's
    // name nor under the temporary one, and an entry at the target stays as it was unless the copy has landed. A
    // source that is no regular file when it is opened (swapped since it was looked at) is refused without waiting
    // on it. None when copied, else why not.
    static std::optional<Failure> copyFile(const QString &source, const QString &target, AtTarget atTarget);
    // The same for bytes the program holds: written whole under a temporary name, then renamed to `target`.
    static std::optional<Failure> writeFile(const QByteArray &bytes, const QString &target, AtTarget atTarget);

    // A folder made under a temporary name inside `parent`, for a copy of a whole folder to be written into and then
    // put in place with placeFolder; the path or why not.
    static std::variant<QString, Failure> makeTemporaryFolder(const QString &parent);
    // Renames the folder made by makeTemporaryFolder to `target`, which must not exist (EEXIST when something came to
    // stand there meanwhile); none when done.
    static std::optional<Failure> placeFolder(const QString &temporary, const QString &target);
    // Removes what stands at the path and, for a folder, everything inside it, following no link.
    static void removeAll(const QString &path);
};

} // namespace quorvel::app
