#include "app/ui/widgets/view_dot.h"

#include "app/ui/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace quorvel::app {

ViewDot::ViewDot(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_resize(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kInactiveWidth, kHeight);
    m_resize->setDuration(kResizeMs);
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { setFixedWidth(width.toInt()); });
}

void ViewDot::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_resize->stop();
    m_resize->setStartValue(width());
    m_resize->setEndValue(active ? kActiveWidth : kInactiveWidth);
    m_resize->start();
    update();
}

void ViewDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_active ? AppColors::pageDotActive() : AppColors::pageDotInactive());
    painter.drawRoundedRect(rect(), kHeight / 2.0, kHeight / 2.0);
}

void ViewDot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

} // namespace quorvel::app
