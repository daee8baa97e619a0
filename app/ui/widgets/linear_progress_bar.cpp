#include "app/ui/widgets/linear_progress_bar.h"

#include "app/ui/theme/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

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

void LinearProgressBar::setIndeterminate(bool indeterminate)
{
    if (indeterminate == m_indeterminate)
        return;
    m_indeterminate = indeterminate;
    if (indeterminate && !m_run) {
        m_run = new QVariantAnimation(this);
        m_run->setStartValue(0.0);
        m_run->setEndValue(1.0);
        m_run->setDuration(kRunMs);
        m_run->setLoopCount(-1);
        connect(m_run, &QVariantAnimation::valueChanged, this, [this](const QVariant &phase) {
            m_phase = phase.toDouble();
            update();
        });
    }
    if (m_run) {
        if (indeterminate)
            m_run->start();
        else
            m_run->stop();
    }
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
    if (m_indeterminate) {
        // A stretch of a third of the track enters at the left and leaves at the right.
        const double stretch = width() / 3.0;
        const double left = -stretch + (width() + stretch) * m_phase;
        painter.fillRect(QRectF(left, 0, stretch, height()).intersected(QRectF(rect())),
                         AppColors::primaryMarkOn(AppColors::progressTrack()));
        return;
    }
    const QRectF filled(0, 0, width() * m_value, height());
    painter.fillRect(filled, AppColors::primaryMarkOn(AppColors::progressTrack()));
}

} // namespace quorvel::app
