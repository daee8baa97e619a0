#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QMimeData;

namespace quorvel::app {

// A picture that a drop carries as data rather than as a file (dragged out of a browser or an image editor). While
// the pointer crosses the targets nothing of it is read: only the drop's list of types tells that it is there. The
// drop takes it once, as it was sent, and it is decoded only when it is written, off the UI thread, through
// engine::PictureFile and so under the bounds of every picture the program decodes.
class DroppedPicture {
public:
    enum class Outcome {
        // The PNG file's bytes are there.
        png,
        // The data does not decode as a picture.
        notAPicture,
        // Longer than PictureFile::kMaxBytes, or a picture of more pixels than the program decodes.
        tooLarge,
    };
    struct Converted {
        Outcome outcome = Outcome::notAPicture;
        QByteArray png;
    };

    // The type a PNG picture travels as, taken first when a drop offers several.
    static inline const QString kPngType = QStringLiteral("image/png");
    // The type of a picture object handed over within this process (QMimeData::setImageData).
    static inline const QString kObjectType = QStringLiteral("application/x-qt-image");
    // The end of the name of a file a picture is saved as (toPng): its format's extension.
    static inline const QString kSavedSuffix = QStringLiteral(".png");

    // Whether the drop carries a picture as data: an encoded type the program's readers know, or a picture object of
    // this process. Looks at the list of types only, so a drag can ask at every target it crosses.
    static bool isCarriedBy(const QMimeData &mime);
    // The type the picture is taken as: PNG when offered, else the first type the readers know in the drop's order,
    // else the picture object; empty when there is none.
    static QString typeOf(const QMimeData &mime);
    // The picture as the drop carries it, decoded not at all: the encoded bytes of typeOf(), or the picture object
    // handed over within this process. None when the drop carries no picture.
    static std::optional<DroppedPicture> takeFrom(const QMimeData &mime);

    DroppedPicture() = default;
    DroppedPicture(QByteArray encoded, QString type) : m_encoded(std::move(encoded)), m_type(std::move(type)) {}
    explicit DroppedPicture(QImage picture) : m_picture(std::move(picture)) {}

    // The picture as the bytes of a PNG file: decoded once under PictureFile's bounds; PNG data that decodes is kept
    // as it was sent, anything else is encoded anew (turned upright as its header says). Blocks for as long as the
    // decode takes: run it off the UI thread.
    Converted toPng() const;

private:
    QByteArray m_encoded;
    QString m_type;
    QImage m_picture;
};

} // namespace quorvel::app
