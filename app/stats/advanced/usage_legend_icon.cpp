#include "app/stats/advanced/usage_legend_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

void UsageLegendIcon::paint(QPainter &painter, const QRectF &box, const QImage &icon, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!icon.isNull()) {
        QPainterPath rounded;
        rounded.addRoundedRect(box, 4, 4);
        painter.setClipPath(rounded, Qt::IntersectClip);
        painter.drawImage(box, icon);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(box.center() - QPointF(4, 4), QSizeF(8, 8)));
    }
    painter.restore();
}

} // namespace quorvel::app
