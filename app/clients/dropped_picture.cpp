#include "app/clients/dropped_picture.h"

#include "engine/platform/picture_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QSet>

namespace quorvel::app {

namespace {

// The encoded picture types the program's readers decode, by the names drops give them.
const QSet<QString> &readableTypes()
{
    static const QSet<QString> types = [] {
        QSet<QString> known;
        for (const QByteArray &type : QImageReader::supportedMimeTypes())
            known.insert(QString::fromLatin1(type));
        // Qt's own drops name a type after the reader's format ("image/jpg" as "image/jpeg").
        for (const QByteArray &format : QImageReader::supportedImageFormats()) {
            const QString name = QString::fromLatin1(format).toLower();
            known.insert(QStringLiteral("image/") + (name == QLatin1String("jpg") ? QStringLiteral("jpeg") : name));
        }
        return known;
    }();
    return types;
}

QByteArray pngOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

} // namespace

QString DroppedPicture::typeOf(const QMimeData &mime)
{
    if (mime.hasFormat(kPngType))
        return kPngType;
    const QStringList offered = mime.formats();
    for (const QString &type : offered)
        if (readableTypes().contains(type))
            return type;
    return offered.contains(kObjectType) ? kObjectType : QString();
}

bool DroppedPicture::isCarriedBy(const QMimeData &mime)
{
    return !typeOf(mime).isEmpty();
}

std::optional<DroppedPicture> DroppedPicture::takeFrom(const QMimeData &mime)
{
    const QString type = typeOf(mime);
    if (type.isEmpty())
        return std::nullopt;
    if (type == kObjectType)
        return DroppedPicture(qvariant_cast<QImage>(mime.imageData()));
    return DroppedPicture(mime.data(type), type);
}

DroppedPicture::Converted DroppedPicture::toPng() const
{
    if (m_encoded.isEmpty()) {
        // A picture object is decoded already; the bounds still hold for what is written.
        if (m_picture.isNull())
            return {Outcome::notAPicture, QByteArray()};
        if (engine::PictureFile::refusedForSize(m_picture.size()))
            return {Outcome::tooLarge, QByteArray()};
        const QByteArray png = pngOf(m_picture);
        return {png.isEmpty() ? Outcome::notAPicture : Outcome::png, png};
    }
    engine::PictureFile picture(engine::PictureFile::Data{m_encoded});
    if (picture.status() == engine::PictureFile::Status::tooLarge)
        return {Outcome::tooLarge, QByteArray()};
    picture.reader().setAutoTransform(true);
    const QSize header = picture.reader().size();
    const QImage decoded = picture.read();
    if (decoded.isNull())
        return {engine::PictureFile::refusedForSize(header) ? Outcome::tooLarge : Outcome::notAPicture, QByteArray()};
    if (m_type == kPngType)
        return {Outcome::png, m_encoded};
    const QByteArray png = pngOf(decoded);
    return {png.isEmpty() ? Outcome::notAPicture : Outcome::png, png};
}

} // namespace quorvel::app
