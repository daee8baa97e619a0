#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

class QImage;
class QImageReader;

namespace quorvel::engine {

// The one way the program opens a picture file to decode it, in both halves: the reference board, the order cards'
// previews and the files panel, the statements' previews and the user's logo, the quick look. The file is opened
// only as a RegularFile (never a pipe, a socket, a device or a folder, which could hold a decode for ever) and only
// when it is at most kMaxBytes long; its reader finds the format from the content, as it would from a misnamed file.
// A picture that comes as data rather than as a file (one dragged out of another program) is read through it too,
// under the same bounds.
//
// What a picture may cost once decoded is bounded too: read() refuses a header of more than kMaxPixels, and every
// reader of the program refuses to allocate more than kAllocationLimitMiB for one picture, pinned here whatever
// Qt's own default.
//
// Blocks on the disk: open it off the UI thread, unless the UI waits on the file anyway.
class PictureFile {
public:
    // Larger files are not read as pictures: the pictures the program takes are photographs and posters of at most
    // kMaxPixels, some tens of megabytes as JPEG or PNG, and a reader may read a file to its end.
    static constexpr qint64 kMaxBytes = qint64(256) * 1024 * 1024;
    // Pictures whose header gives more pixels are not decoded whole (8192 × 8192, 67 megapixels: the photographs
    // of full-frame cameras and an A2 poster at 300 dpi).
    static constexpr qint64 kMaxPixels = qint64(8192) * 8192;
    // Qt 6.4's own default: 6000 × 6000 with alpha (144 MB) is refused, a 61-megapixel JPEG decoded at a reduced
    // size is not.
    static constexpr int kAllocationLimitMiB = 128;

    // Whether the reader refuses to decode a picture of this size whole: it counts four bytes a pixel against
    // kAllocationLimitMiB whatever the format (so 5792 × 5792 passes, 5793 × 5793 does not), and tells of the refusal
    // only as of a picture that does not decode.
    static constexpr bool pastAllocationLimit(QSize size)
    {
        return qint64(size.width()) * size.height() * 4 > qint64(kAllocationLimitMiB) * 1024 * 1024;
    }

    // Whether read() refuses a picture whose header gives this size for its size alone: more than kMaxPixels, or
    // past the allocation limit.
    static constexpr bool refusedForSize(QSize size)
    {
        return size.isValid() && (qint64(size.width()) * size.height() > kMaxPixels || pastAllocationLimit(size));
    }

    enum class Status {
        opened,
        // Nothing there, or it cannot be opened.
        missing,
        // A folder, a named pipe, a socket or a device.
        notAFile,
        // Longer than kMaxBytes.
        tooLarge,
    };

    // A picture's encoded bytes held in memory.
    struct Data {
        QByteArray bytes;
    };

    explicit PictureFile(const QString &path);
    // Reads the bytes as the file's content: opened when they are at most kMaxBytes, tooLarge otherwise.
    explicit PictureFile(Data data);
    ~PictureFile();
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::opened; }

    // The reader over the opened file, for a size, a scaled or clipped read, a text of the header. Over nothing when
    // the file is not open: it reads no size and no picture.
    QImageReader &reader();
    // The whole picture; a null image when the file is not open, its header gives more than kMaxPixels or it does
    // not decode.
    QImage read();
    // The file's bytes, for a picture kept as data and decoded later; empty when it is not open or cannot be read.
    QByteArray readAll();

private:
    struct Reading;

    Status m_status = Status::missing;
    std::unique_ptr<Reading> m_reading;
};

} // namespace quorvel::engine
