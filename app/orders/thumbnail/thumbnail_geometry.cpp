#include "app/orders/thumbnail/thumbnail_geometry.h"

#include <algorithm>

namespace quorvel::app::thumbnail_geometry {

namespace {

QRectF placed(QSizeF size, QRectF box, QPointF alignment)
{
    const qreal x = box.left() + (box.width() - size.width()) / 2.0 * (1.0 + alignment.x());
    const qreal y = box.top() + (box.height() - size.height()) / 2.0 * (1.0 + alignment.y());
    return QRectF(QPointF(x, y), size);
}

} // namespace

QRectF fitInside(QSizeF picture, QRectF box)
{
    if (picture.isEmpty())
        return QRectF();
    return placed(picture.scaled(box.size(), Qt::KeepAspectRatio), box, QPointF(0, 0));
}

QRectF cover(QSizeF picture, QRectF box, QPointF alignment)
{
    if (picture.isEmpty())
        return QRectF();
    return placed(picture.scaled(box.size(), Qt::KeepAspectRatioByExpanding), box, alignment);
}

QRect magnifierRect(QPoint thumbnail, QSize window)
{
    int left = thumbnail.x() - kMagnifierDiameter / 2;
    int top = thumbnail.y() - kMagnifierDiameter - kMagnifierGap;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left + kMagnifierDiameter > window.width())
        left = window.width() - kMagnifierDiameter;
    if (top + kMagnifierDiameter > window.height())
        top = window.height() - kMagnifierDiameter;
    return QRect(left, top, kMagnifierDiameter, kMagnifierDiameter);
}

QPointF magnifierAlignment(QPointF pointer)
{
    return QPointF(std::clamp(pointer.x() / kThumbnailWidth * 2.0 - 1.0, -1.0, 1.0),
                   std::clamp(pointer.y() / kThumbnailHeight * 2.0 - 1.0, -1.0, 1.0));
}

QRectF magnifiedPicture(std::optional<QSize> size, QSizeF picture, QPointF alignment, qreal diameter)
{
    const QRectF circle(0, 0, diameter, diameter);
    if (!size || size->isEmpty())
        return fitInside(picture, circle);
    return cover(QSizeF(*size), circle, alignment);
}

} // namespace quorvel::app::thumbnail_geometry
