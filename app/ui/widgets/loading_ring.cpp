#include "app/ui/widgets/loading_ring.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"

#include <QPainter>
#include <QTimer>

namespace quorvel::app {

LoadingRing::LoadingRing(QWidget *parent, int ringSize)
    : QWidget(parent), m_spin(new QTimer(this)), m_ringSize(ringSize), m_ground(AppColors::screenBackground())
{
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

bool LoadingRing::isTurning() const
{
    return m_spin->isActive();
}

void LoadingRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void LoadingRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_spin->stop();
}

QSize LoadingRing::sizeHint() const
{
    return QSize(m_ringSize + 8, m_ringSize + 8);
}

void LoadingRing::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void LoadingRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(QPointF(width() / 2.0 - m_ringSize / 2.0, height() / 2.0 - m_ringSize / 2.0),
                      QSizeF(m_ringSize, m_ringSize));
    AppIcons::paintProgressRing(painter, ring, AppColors::primaryMarkOn(m_ground), m_angle);
}

} // namespace quorvel::app
