#include "app/orders/thumbnail/thumbnail_image.h"

#include "engine/platform/picture_file.h"

#include <QImageReader>
#include <QRect>

namespace quorvel::app {

namespace {

// The size the picture is decoded at: as small as covers the box (as large as fits in it, for a fitted request), and
// never larger than the file itself unless it is cropped to the box.
QSize decodedSize(QSize full, const ThumbnailRequest &request)
{
    if (request.box.isEmpty())
        return full;
    if (request.fit && !request.crop) {
        const QSize fitting = full.scaled(request.box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        return fitting.width() < full.width() || fitting.height() < full.height() ? fitting.boundedTo(full) : full;
    }
    const QSize covering = full.scaled(request.box, Qt::KeepAspectRatioByExpanding);
    if (request.crop || covering.width() < full.width())
        return covering.expandedTo(QSize(1, 1));
    return full;
}

// The middle of the decoded picture that a cropped request keeps.
QRect cropOf(QSize decoded, QSize box)
{
    const QSize kept = box.boundedTo(decoded);
    return QRect(QPoint((decoded.width() - kept.width()) / 2, (decoded.height() - kept.height()) / 2), kept);
}

} // namespace

ThumbnailImage ThumbnailImage::decode(const ThumbnailRequest &request)
{
    engine::PictureFile file(request.path);
    QImageReader &reader = file.reader();
    // Only the header is read here; a file that is no picture file (a pipe, a device, one larger than a picture is)
    // gives no size.
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return ThumbnailImage{Outcome::unreadable, QImage(), QSize()};
    if (qint64(full.width()) * full.height() > kMaxPixels)
        return ThumbnailImage{Outcome::tooLarge, QImage(), full};

    const QSize decoded = decodedSize(full, request);
    // A reader that cannot decode at a reduced size decodes the whole picture first, as one asked for its full size.
    const bool whole = decoded == full || !reader.supportsOption(QImageIOHandler::ScaledSize);
    const QRect crop = request.crop ? cropOf(decoded, request.box) : QRect(QPoint(0, 0), decoded);
    if (decoded != full)
        reader.setScaledSize(decoded);
    if (request.crop)
        reader.setScaledClipRect(crop);
    QImage picture = reader.read();
    if (picture.isNull()) {
        // Refused for its allocation, a whole decode fails as a broken file would: the size tells the two apart.
        const bool refused = whole && engine::PictureFile::pastAllocationLimit(full);
        return ThumbnailImage{refused ? Outcome::tooLarge : Outcome::unreadable, QImage(), full};
    }
    // A reader that ignores the scaled size or the clip gives the whole picture: it is brought to the size here.
    if (picture.size() != crop.size()) {
        if (picture.size() != decoded)
            picture = picture.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture = picture.copy(crop);
    }
    return ThumbnailImage{Outcome::picture, std::move(picture), full};
}

} // namespace quorvel::app
