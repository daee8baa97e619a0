#include "app/stats/advanced/usage_legend_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

UsageLegendIcon::UsageLegendIcon(const QByteArray &icon, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setFixedSize(16, 16);
    setIcon(icon);
}

void UsageLegendIcon::setIcon(const QByteArray &icon)
{
    m_icon = icon.isEmpty() ? QImage() : QImage::fromData(icon);
    update();
}

void UsageLegendIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_icon.isNull()) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(rounded);
        painter.drawImage(QRectF(rect()), m_icon);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
}

} // namespace quorvel::app
