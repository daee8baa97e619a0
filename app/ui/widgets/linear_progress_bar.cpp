#include "app/ui/widgets/linear_progress_bar.h"

#include "app/ui/theme/app_colors.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::app {

LinearProgressBar::LinearProgressBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LinearProgressBar::setValue(double value)
{
    const double clamped = std::clamp(value, 0.0, 1.0);
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
}

QSize LinearProgressBar::sizeHint() const
{
    return {100, kHeight};
}

void LinearProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::progressTrack());
    const QRectF filled(0, 0, width() * m_value, height());
    painter.fillRect(filled, AppColors::primary());
}

} // namespace quorvel::app
