#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

// Saves a finished document where the user asked, replacing a file that is there only once the new bytes are all on
// the disk: they are written beside the target under a temporary name, which is then renamed over it, so a failed
// write leaves the old file as it was and no half file behind.
class ReplacingFileWriter {
public:
    // Writes the bytes as a new file at the path; throws FileSystemError. Runs on a disk worker thread. Tests put
    // one in that fails.
    using FileWriter = std::function<void(const QString &path, const QByteArray &bytes)>;

    // Off the UI thread: the target's folder is made with any missing parents, then the bytes replace the target.
    // Why it failed, in the interface's language (FileSystemErrorText), or none when written.
    static QCoro::Task<std::optional<QString>> write(FileWriter writeFile, QString target, QByteArray bytes);

    // The replacement itself, on the calling thread. Throws FileSystemError.
    static void writeReplacing(const FileWriter &writeFile, const QString &target, const QByteArray &bytes);
    // The longest name of a file it can write, in bytes of UTF-8: the temporary name it writes first (the name and
    // ".part") must fit the 255 bytes a file name may take too.
    static qsizetype maxNameBytes();

    // Writes the bytes as a new file (the default FileWriter).
    static void writeNewFile(const QString &path, const QByteArray &bytes);
};

} // namespace quorvel::app
