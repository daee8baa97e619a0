#include "app/tools/reference_board/scaled_image_painter.h"

#include <QPainter>
#include <QtMath>

namespace quorvel::app {

void ScaledImagePainter::draw(QPainter &painter, const ReferenceImage &image, const QRectF &box)
{
    if (image.image.isNull() || box.isEmpty())
        return;
    m_drawn.insert(image.id);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize wanted = QSize(qCeil(box.width() * ratio), qCeil(box.height() * ratio))
                             .boundedTo(image.image.size())
                             .expandedTo(QSize(1, 1));
    QPixmap &pixmap = m_pixmaps[image.id];
    if (pixmap.size() != wanted) {
        pixmap = QPixmap::fromImage(wanted == image.image.size()
                                        ? image.image
                                        : image.image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    pixmap.setDevicePixelRatio(ratio);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (wanted == pixmap.size() && pixmap.size() != image.image.size()) {
        // Made for this box: drawn at its own size, a copy of pixels rather than a filtered scale each frame (the
        // box's fraction of a pixel is left out).
        painter.drawPixmap(box.topLeft(), pixmap);
    } else {
        painter.drawPixmap(box, pixmap, QRectF(pixmap.rect()));
    }
    painter.restore();
}

void ScaledImagePainter::endFrame()
{
    for (auto it = m_pixmaps.begin(); it != m_pixmaps.end();) {
        if (m_drawn.contains(it.key()))
            ++it;
        else
            it = m_pixmaps.erase(it);
    }
    m_drawn.clear();
}

} // namespace quorvel::app
