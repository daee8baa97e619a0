#include "app/orders/orders_screen/scroll_to_top_button.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace quorvel::app {

ScrollToTopButton::ScrollToTopButton(QWidget *parent) : QWidget(parent), m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("scrollToTop"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void ScrollToTopButton::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    setCursor(running ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (running)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

void ScrollToTopButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_running && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ScrollToTopButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_running ? AppColors::scrollToTopRunning() : AppColors::scrollToTopIdle());
    painter.drawEllipse(QRectF(rect()));
    AppIcons::paint(painter, QRectF(rect()).adjusted(13, 13, -13, -13), AppIcon::ArrowUpward,
                    AppColors::textOnPrimary());
    if (!m_running)
        return;
    const qreal inset = (kSize - kRingSize) / 2.0 + kRingStroke / 2.0;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColors::scrollToTopTrack(), kRingStroke));
    painter.drawEllipse(ring);
    const QColor disc = AppColors::over(AppColors::scrollToTopIdle(), AppColors::screenBackground());
    painter.setPen(QPen(AppColors::primaryMarkOn(disc), kRingStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -m_angle * 16, 90 * 16);
}

} // namespace quorvel::app
