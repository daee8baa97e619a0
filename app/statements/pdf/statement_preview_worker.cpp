#include "app/statements/pdf/statement_preview_worker.h"

#include "app/orders/thumbnail/thumbnail_image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <exception>

namespace quorvel::app {

ImageProcessingResult StatementPreviewWorker::process(const ImageProcessingTask &task)
{
    try {
        if (!QFileInfo(task.path).isFile())
            return {std::nullopt, QStringLiteral("File not found")};
        // The file's header is read first: a picture larger than the thumbnails' limit is never decoded, and the
        // rest are decoded at about the width asked where the format allows it.
        const ThumbnailImage decoded = ThumbnailImage::decode(ThumbnailRequest{task.path, QSize(task.width, 1)});
        if (decoded.outcome == ThumbnailImage::Outcome::tooLarge)
            return {std::nullopt, QStringLiteral("Image too large")};
        if (decoded.outcome != ThumbnailImage::Outcome::picture || decoded.picture.isNull())
            return {std::nullopt, QStringLiteral("Cannot decode image")};

        QImage picture = decoded.picture;
        if (picture.width() != task.width)
            picture = picture.scaledToWidth(task.width, Qt::FastTransformation);
        // JPEG has no transparency: transparent parts print white, as on paper.
        if (picture.hasAlphaChannel()) {
            QImage opaque(picture.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter(&opaque).drawImage(0, 0, picture);
            picture = opaque;
        }

        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(task.quality);
        if (!writer.write(picture))
            return {std::nullopt, writer.errorString()};
        return {std::move(bytes), std::nullopt};
    } catch (const std::exception &failure) {
        return {std::nullopt, QString::fromUtf8(failure.what())};
    }
}

} // namespace quorvel::app
