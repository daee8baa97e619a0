#pragma once

#include <QFuture>
#include <QString>

namespace quorvel::host {

// The set-up's logo: the picked file checked through the bounds of every picture the program reads
// (engine::PictureFile: a regular file of at most kMaxBytes, a header of at most kMaxPixels, decoded whole), then
// copied as "logo_<name>" into the logo folder, replacing an earlier copy whole. Everything runs off the interface
// thread, so a named pipe, a slow drive or a large file never freezes the window, and a file that is refused is never
// copied.
class LogoCopy {
public:
    enum class Refusal {
        none,
        // Nothing there, or it cannot be opened.
        missing,
        // A folder, a named pipe, a socket or a device.
        notAFile,
        // Longer than engine::PictureFile::kMaxBytes.
        tooLarge,
        // A header of more pixels than the program decodes (a picture bomb).
        tooManyPixels,
        // Not a picture the program reads, or one cut short or damaged.
        notAPicture,
    };

    struct Result {
        // The copy, or the picked file itself when no copy can be made (no logo folder, a failed write).
        QString path;
        Refusal refusal = Refusal::none;
    };

    // Checks and copies on a thread of disk work.
    static QFuture<Result> start(const QString &picked, const QString &logoFolder);
    // The same on the calling thread.
    static Result make(const QString &picked, const QString &logoFolder);
    // The refusal's word in the channel's error details (engine::channel_names::kLogoRefused...).
    static QString nameOf(Refusal refusal);
};

} // namespace quorvel::host
