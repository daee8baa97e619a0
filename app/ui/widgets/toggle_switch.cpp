#include "app/ui/widgets/toggle_switch.h"

#include "app/ui/theme/app_colors.h"

#include <QPainter>
#include <QtMath>

namespace quorvel::app {

namespace {
constexpr qreal kWidth = 40;
constexpr qreal kHeight = 24;
constexpr qreal kThumbInset = 3;
} // namespace

ToggleSwitch::ToggleSwitch(qreal scale, QWidget *parent)
    : QAbstractButton(parent), m_scale(scale), m_ground(AppColors::sheetBackground())
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return QSize(qCeil(kWidth * m_scale), qCeil(kHeight * m_scale));
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QSizeF size(kWidth * m_scale, kHeight * m_scale);
    const QRectF track(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    const QColor fill = isChecked() ? AppColors::primaryMarkOn(m_ground) : AppColors::sheetHint();
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const qreal inset = kThumbInset * m_scale;
    const qreal thumb = track.height() - 2 * inset;
    const qreal x = isChecked() ? track.right() - inset - thumb : track.left() + inset;
    painter.setBrush(AppColors::textOn(fill));
    painter.drawEllipse(QRectF(x, track.top() + inset, thumb, thumb));
}

} // namespace quorvel::app
