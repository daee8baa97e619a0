// One frame of each chart of the statistics panel, painted into an image of its on-screen size: the goal gauge at
// its heaviest (all four badges with their shadows, the pulsing crown and both bursts of an achievement at 100 %)
// and the revenue chart with two months of 31 and 30 days and a marked point. Each should stay well under 4 ms.
#include "app/stats/charts/animated_radial_chart.h"
#include "app/stats/charts/radial_chart_painter.h"
#include "app/stats/charts/revenue_chart.h"
#include "app/ui/theme/app_fonts.h"
#include "bench/widget_bench_main.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

using namespace quorvel;
using namespace quorvel::app;

namespace {

const QColor kPrimary = QColor::fromRgba(0xFF60827D);

void BM_GaugeFrameWithAchievement(benchmark::State &state)
{
    constexpr int kSide = AnimatedRadialChart::kGaugeSize + 2 * AnimatedRadialChart::kOverflow;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const QColor dark = AnimatedRadialChart::darkColorFor(kPrimary);
    double achievement = 0.0;
    for (auto _ : state) {
        // A different moment of the achievement each frame, so that no frame is cheaper than the run.
        achievement = std::fmod(achievement + 0.037, 0.9);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(AnimatedRadialChart::kOverflow, AnimatedRadialChart::kOverflow);
        RadialChartPainter(100.0, kPrimary, dark, 1.0, 0.05 + achievement, true)
            .paint(painter, QSizeF(AnimatedRadialChart::kGaugeSize, AnimatedRadialChart::kGaugeSize));
        benchmark::DoNotOptimize(image.constBits());
    }
}

revenue_chart_rules::ChartPoints month(int days, double perDay)
{
    revenue_chart_rules::ChartPoints points;
    double sum = 0.0;
    for (int day = 0; day < days; ++day) {
        sum += perDay * (1.0 + 0.5 * std::sin(day));
        points.append({double(day), sum});
    }
    return points;
}

void BM_RevenueChartFrame(benchmark::State &state)
{
    RevenueChart chart;
    chart.setPrimaryColor(kPrimary);
    constexpr int kWidth = 420;
    chart.resize(kWidth, chart.heightForWidth(kWidth));
    const auto current = month(31, 180.0);
    chart.setSeries(current, month(30, 120.0));
    // The reveal ends before the frames are timed.
    while (chart.isAnimating())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QPointF at = chart.pixelOf(current.at(20));
    QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &move);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_GaugeFrameWithAchievement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RevenueChartFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
