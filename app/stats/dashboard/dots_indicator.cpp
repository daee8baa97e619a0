#include "app/stats/dashboard/dots_indicator.h"

#include "app/ui/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quorvel::app {

DotsIndicator::DotsIndicator(int count, int active, QWidget *parent) : QWidget(parent), m_count(std::max(count, 0))
{
    setObjectName(QStringLiteral("dotsIndicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setActive(active);
}

void DotsIndicator::setActive(int active)
{
    const int clamped = m_count > 0 ? std::clamp(active, 0, m_count - 1) : 0;
    if (clamped == m_active)
        return;
    m_active = clamped;
    update();
}

QSize DotsIndicator::sizeHint() const
{
    if (m_count < 1)
        return {0, 0};
    // A little room around the dots makes the row easier to hit.
    return {m_count * kDot + (m_count - 1) * kGap + 8, kDot + 8};
}

void DotsIndicator::paintEvent(QPaintEvent *)
{
    if (m_count < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor dim = AppColors::textOnDark();
    dim.setAlphaF(0.24);
    for (int i = 0; i < m_count; ++i) {
        painter.setBrush(i == m_active ? AppColors::primaryMarkOn(AppColors::paneGround()) : dim);
        painter.drawEllipse(QRectF(4 + i * (kDot + kGap), 4, kDot, kDot));
    }
}

void DotsIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

} // namespace quorvel::app
