#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The number rules of the statistics panel's revenue chart, free of widgets: from the day-by-day running sums the
// statistics queries give (x a day's local midnight in milliseconds, y the revenue from the period's first day up to
// that day) to the two lines the chart draws, their ranges, and the part of a line shown while it is revealed.
namespace quorvel::app::revenue_chart_rules {

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const ChartPoint &, const ChartPoint &) = default;
};
using ChartPoints = QList<ChartPoint>;

// The two lines: this month's, and the previous month's over the same days (empty when the chart shows one line).
struct ChartSeries {
    ChartPoints current;
    ChartPoints previous;
};

// The extent of both lines together, which the chart's axes span exactly.
struct ChartRanges {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 1.0;
    friend bool operator==(const ChartRanges &, const ChartRanges &) = default;
};

// A list of points as the statistics figures hold it (a QVariantList of QPointF); anything else, and any item that
// is no point, counts as no point.
ChartPoints pointsFromVariant(const QVariant &list);

// With a start: one point per day d = 0 ... dayLimit - 1, day d being the start's local date plus d days, y the
// running sum of the last input point on or before that day within the range (0 before the first). Days are counted
// on the calendar, so a day of 23 or 25 hours (a clock change) moves no point to a neighbouring day; a later point
// of the same day replaces an earlier one, points before the start's day or from day dayLimit on are dropped.
// Without a start: the points in their order with x counted in days (a real number) from the first point's x, each
// point whose x an earlier point already had moved right by 0.01 for every such earlier point.
ChartPoints normalizeRevenueSpots(const ChartPoints &points, const std::optional<QDateTime> &intervalStart = {},
                                  int dayLimit = 0);

// The part of a line drawn at progress t (0 to 1): the points up to t of the way along the list, ending in a point
// interpolated between two neighbours where t falls between them. Nothing is cut from a list of one point, at most
// the first point remains at t <= 0, everything at t >= 1.
ChartPoints trimSpotsByProgress(const ChartPoints &points, double t);

// A line as the chart draws it. One point alone (a single day with orders, or the 1st of the month) would be no line
// at all, so the running sum is drawn from nothing the day before: the point (x - 1, 0) goes in front of it. A line
// of more points, or of none, is drawn as it is.
ChartPoints drawnLine(const ChartPoints &points);

// The smallest and largest x and y over both lines; a largest y that is not finite becomes 1, a smallest 0.
ChartRanges chartRanges(const ChartPoints &current, const ChartPoints &previous);

// The lines the chart shows for the figures "revenue" and "revenuePreviousMonth" (lists as pointsFromVariant reads
// them), the chart's period text and the local time now. The two months are compared day by day when the period is
// the current month and the previous month has points: this month from its first day up to today, the previous one
// over as many of its days (no more than it has). Otherwise the current line is the relative series of "revenue"
// and there is no previous line. A current line without points becomes the single point (0, 0).
ChartSeries revenueSeries(const QVariant &revenue, const QVariant &revenuePreviousMonth, const QString &period,
                          const QDateTime &now);

} // namespace quorvel::app::revenue_chart_rules
