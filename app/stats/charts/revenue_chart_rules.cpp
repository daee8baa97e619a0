#include "app/stats/charts/revenue_chart_rules.h"

#include "app/data/stores/statistics_keys.h"

#include <QHash>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::app::revenue_chart_rules {

namespace {

constexpr double kMsPerDay = 86'400'000.0;
// How far right a point is moved for each earlier point of the relative series with the same x.
constexpr double kSameDayShift = 0.01;

ChartPoints daySeries(const ChartPoints &points, const QDate &startDay, int dayLimit)
{
    if (dayLimit <= 0 || !startDay.isValid())
        return {};
    QHash<qint64, double> byDay;
    for (const ChartPoint &point : points) {
        if (!std::isfinite(point.x))
            continue;
        const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(point.x)).date();
        const qint64 index = startDay.daysTo(day);
        if (index < 0 || index >= dayLimit)
            continue;
        byDay.insert(index, point.y);
    }
    ChartPoints series;
    series.reserve(dayLimit);
    double value = 0.0;
    for (int day = 0; day < dayLimit; ++day) {
        value = byDay.value(day, value);
        series.append({double(day), value});
    }
    return series;
}

ChartPoints relativeSeries(const ChartPoints &points)
{
    if (points.isEmpty())
        return {};
    const double first = points.first().x;
    QHash<double, int> seen;
    ChartPoints series;
    series.reserve(points.size());
    for (const ChartPoint &point : points) {
        const double days = (point.x - first) / kMsPerDay;
        int &earlier = seen[days];
        series.append({days + kSameDayShift * earlier, point.y});
        ++earlier;
    }
    return series;
}

} // namespace

ChartPoints pointsFromVariant(const QVariant &list)
{
    ChartPoints points;
    if (list.typeId() != QMetaType::QVariantList)
        return points;
    const QVariantList items = list.toList();
    points.reserve(items.size());
    for (const QVariant &item : items) {
        const int type = item.typeId();
        if (type != QMetaType::QPointF && type != QMetaType::QPoint)
            continue;
        const QPointF point = item.toPointF();
        points.append({point.x(), point.y()});
    }
    return points;
}

ChartPoints normalizeRevenueSpots(const ChartPoints &points, const std::optional<QDateTime> &intervalStart,
                                  int dayLimit)
{
    if (intervalStart)
        return daySeries(points, intervalStart->toLocalTime().date(), dayLimit);
    return relativeSeries(points);
}

ChartPoints trimSpotsByProgress(const ChartPoints &points, double t)
{
    const qsizetype n = points.size();
    if (n <= 1 || t >= 1.0 || std::isnan(t))
        return points;
    if (t <= 0.0)
        return points.first(1);
    const qsizetype last = n - 1;
    const double position = double(last) * t;
    const qsizetype whole = qsizetype(std::floor(position));
    ChartPoints trimmed = points.first(whole + 1);
    const double fraction = position - double(whole);
    if (whole < last && fraction > 0.0) {
        const ChartPoint &from = points.at(whole);
        const ChartPoint &to = points.at(whole + 1);
        trimmed.append({from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction});
    }
    return trimmed;
}

ChartPoints drawnLine(const ChartPoints &points)
{
    if (points.size() != 1)
        return points;
    const ChartPoint &only = points.first();
    return {{only.x - 1.0, 0.0}, only};
}

ChartRanges chartRanges(const ChartPoints &current, const ChartPoints &previous)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double minX = kInfinity;
    double maxX = -kInfinity;
    double minY = kInfinity;
    double maxY = -kInfinity;
    bool undefinedY = false;
    for (const ChartPoints *line : {&current, &previous}) {
        for (const ChartPoint &point : *line) {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            if (std::isnan(point.y)) {
                undefinedY = true;
                continue;
            }
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
    }
    ChartRanges ranges;
    if (minX <= maxX) {
        ranges.minX = minX;
        ranges.maxX = maxX;
    }
    // A value that is not a number leaves both ends undefined, as it would leave any comparison.
    ranges.maxY = !undefinedY && std::isfinite(maxY) ? maxY : 1.0;
    ranges.minY = !undefinedY && std::isfinite(minY) ? minY : 0.0;
    return ranges;
}

ChartSeries revenueSeries(const QVariant &revenue, const QVariant &revenuePreviousMonth, const QString &period,
                          const QDateTime &now)
{
    const ChartPoints current = pointsFromVariant(revenue);
    const ChartPoints previous = pointsFromVariant(revenuePreviousMonth);
    ChartSeries series;
    if (!previous.isEmpty() && period == statistics_keys::kCurrentMonth) {
        const QDate today = now.toLocalTime().date();
        const QDate monthStart(today.year(), today.month(), 1);
        const QDate previousStart = monthStart.addMonths(-1);
        const int previousDays = previousStart.daysInMonth();
        series.current = normalizeRevenueSpots(current, monthStart.startOfDay(), today.day());
        series.previous =
            normalizeRevenueSpots(previous, previousStart.startOfDay(), std::min(today.day(), previousDays));
    } else {
        series.current = normalizeRevenueSpots(current);
    }
    if (series.current.isEmpty())
        series.current = {{0.0, 0.0}};
    return series;
}

} // namespace quorvel::app::revenue_chart_rules
