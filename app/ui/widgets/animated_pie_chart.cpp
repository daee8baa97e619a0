#include "app/ui/widgets/animated_pie_chart.h"

#include "app/ui/widgets/pie_chart_painter.h"

#include <QPainter>

namespace quorvel::app {

AnimatedPieChart::AnimatedPieChart(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation.setDuration(kAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double shown = value.toDouble();
        if (shown == m_shown)
            return;
        m_shown = shown;
        update();
    });
}

void AnimatedPieChart::setProgress(double progress)
{
    if (progress == m_target)
        return;
    m_target = progress;
    m_animation.stop();
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(progress);
    m_animation.start();
}

void AnimatedPieChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PieChartPainter::paint(painter, QRectF(rect()), m_shown);
}

} // namespace quorvel::app
