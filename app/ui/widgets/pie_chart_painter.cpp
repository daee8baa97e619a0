#include "app/ui/widgets/pie_chart_painter.h"

#include "app/ui/theme/app_colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace {
constexpr int kTwelveOClock = 90 * 16;
constexpr int kFullTurn = 360 * 16;
} // namespace

PieChartPainter::Sector PieChartPainter::sector(double progress)
{
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return {kTwelveOClock, -static_cast<int>(std::lround(clamped * kFullTurn))};
}

QRectF PieChartPainter::disc(const QRectF &rect)
{
    const qreal radius = std::max<qreal>(0.0, rect.width() / 2.0 - kInset);
    return QRectF(rect.center().x() - radius, rect.center().y() - radius, 2 * radius, 2 * radius);
}

void PieChartPainter::paint(QPainter &painter, const QRectF &rect, double progress)
{
    const QRectF circle = disc(rect);
    const Sector part = sector(progress);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pomodoroPieTrack());
    painter.drawEllipse(circle);
    if (part.span != 0) {
        painter.setBrush(AppColors::pomodoroPieFill());
        painter.drawPie(circle, part.start, part.span);
    }
    painter.restore();
}

} // namespace quorvel::app
