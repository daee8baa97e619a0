#include "app/data/stores/statistics_keys.h"
#include "app/stats/charts/revenue_chart_rules.h"
#include "tests/support/scoped_local_zone.h"
#include "tests/support/test_environment.h"

#include <QPointF>
#include <QTest>

#include <cmath>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::revenue_chart_rules;

Q_DECLARE_METATYPE(quorvel::app::revenue_chart_rules::ChartPoint)
Q_DECLARE_METATYPE(quorvel::app::revenue_chart_rules::ChartRanges)

namespace {

namespace k = statistics_keys;

// A day's local midnight in milliseconds, as the statistics queries give it.
double midnight(int year, int month, int day)
{
    return double(QDate(year, month, day).startOfDay().toMSecsSinceEpoch());
}

QVariant revenueList(const QList<QPointF> &points)
{
    QVariantList list;
    for (const QPointF &point : points)
        list.append(point);
    return list;
}

// A day series of `days` points that steps to each (day, sum) given.
ChartPoints steps(int days, const QList<QPair<int, double>> &changes)
{
    ChartPoints points;
    double value = 0.0;
    for (int day = 0; day < days; ++day) {
        for (const auto &[changeDay, sum] : changes)
            if (changeDay == day)
                value = sum;
        points.append({double(day), value});
    }
    return points;
}

QString text(const ChartPoints &points)
{
    QStringList items;
    for (const ChartPoint &point : points)
        items.append(QStringLiteral("(%1, %2)").arg(point.x, 0, 'g', 12).arg(point.y, 0, 'g', 12));
    return items.join(QLatin1Char(' '));
}

} // namespace

class TestRevenueChartRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_zone = std::make_unique<tests::ScopedLocalZone>("Europe/Warsaw"); }
    void cleanupTestCase() { m_zone.reset(); }

    void revenueSeries_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QVariant>("revenue");
        QTest::addColumn<QVariant>("previousMonth");
        QTest::addColumn<ChartPoints>("current");
        QTest::addColumn<ChartPoints>("previous");

        const QDateTime june10(QDate(2026, 6, 10), QTime(12, 0));
        QTest::newRow("10th of the month")
            << june10 << k::kCurrentMonth << revenueList({{midnight(2026, 6, 2), 300}, {midnight(2026, 6, 7), 500}})
            << revenueList({{midnight(2026, 5, 3), 100}}) << steps(10, {{1, 300}, {6, 500}}) << steps(10, {{2, 100}});
        QTest::newRow("31st against a month of 30 days")
            << QDateTime(QDate(2026, 5, 31), QTime(20, 0)) << k::kCurrentMonth
            << revenueList({{midnight(2026, 5, 1), 50}, {midnight(2026, 5, 31), 900}})
            << revenueList({{midnight(2026, 4, 30), 700}}) << steps(31, {{0, 50}, {30, 900}}) << steps(30, {{29, 700}});
        QTest::newRow("January compares with December")
            << QDateTime(QDate(2026, 1, 5), QTime(9, 0)) << k::kCurrentMonth
            << revenueList({{midnight(2026, 1, 3), 200}})
            << revenueList({{midnight(2025, 12, 2), 100}, {midnight(2025, 12, 31), 400}}) << steps(5, {{2, 200}})
            << steps(5, {{1, 100}});
        QTest::newRow("1st of the month")
            << QDateTime(QDate(2026, 6, 1), QTime(8, 0)) << k::kCurrentMonth
            << revenueList({{midnight(2026, 6, 1), 80}}) << revenueList({{midnight(2026, 5, 1), 20}})
            << steps(1, {{0, 80}}) << steps(1, {{0, 20}});
        QTest::newRow("days outside the range dropped, the later point of a day kept")
            << june10 << k::kCurrentMonth
            << revenueList({{midnight(2026, 5, 31), 999},
                            {midnight(2026, 6, 3), 100},
                            {midnight(2026, 6, 3), 120},
                            {midnight(2026, 6, 11), 700}})
            << revenueList({{midnight(2026, 5, 3), 100}}) << steps(10, {{2, 120}}) << steps(10, {{2, 100}});
        QTest::newRow("no previous month: days since the first order")
            << june10 << k::kCurrentMonth << revenueList({{midnight(2026, 6, 2), 300}, {midnight(2026, 6, 7), 500}})
            << QVariant(QVariantList()) << ChartPoints{{0, 300}, {5, 500}} << ChartPoints{};
        QTest::newRow("another period: days since the first order")
            << june10 << k::kAllTime << revenueList({{midnight(2026, 1, 10), 100}, {midnight(2026, 3, 10), 250}})
            << revenueList({{midnight(2026, 5, 3), 100}}) << ChartPoints{{0, 100}, {59, 250}} << ChartPoints{};
        QTest::newRow("equal days in the relative series")
            << june10 << k::kCurrentMonth
            << revenueList({{midnight(2026, 6, 2), 100},
                            {midnight(2026, 6, 2), 150},
                            {midnight(2026, 6, 2), 175},
                            {midnight(2026, 6, 3), 200}})
            << QVariant() << ChartPoints{{0, 100}, {0.01, 150}, {0.02, 175}, {1, 200}} << ChartPoints{};
        QTest::newRow("no orders") << june10 << k::kCurrentMonth << QVariant(QVariantList()) << QVariant(QVariantList())
                                   << ChartPoints{{0, 0}} << ChartPoints{};
        QTest::newRow("absent figures") << june10 << k::kCurrentMonth << QVariant() << QVariant() << ChartPoints{{0, 0}}
                                        << ChartPoints{};
        QTest::newRow("no order this month yet")
            << june10 << k::kCurrentMonth << QVariant(QVariantList()) << revenueList({{midnight(2026, 5, 3), 100}})
            << steps(10, {}) << steps(10, {{2, 100}});
        QTest::newRow("items that are no points are skipped")
            << june10 << k::kAllTime
            << QVariant(QVariantList{QStringLiteral("300"), QPointF(midnight(2026, 6, 2), 300), QVariant()})
            << QVariant() << ChartPoints{{0, 300}} << ChartPoints{};
    }
    void revenueSeries()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, period);
        QFETCH(QVariant, revenue);
        QFETCH(QVariant, previousMonth);
        QFETCH(ChartPoints, current);
        QFETCH(ChartPoints, previous);
        const ChartSeries series = revenue_chart_rules::revenueSeries(revenue, previousMonth, period, now);
        QCOMPARE(text(series.current), text(current));
        QCOMPARE(text(series.previous), text(previous));
    }

    // Days are counted on the calendar: the local midnights after the spring clock change lie 23 hours closer to
    // the month's start, and must still fall on their own days (Poland moves its clocks on 29 March 2026).
    void daysAcrossTheClockChange_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<ChartPoints>("points");
        QTest::addColumn<ChartPoints>("expected");
        const ChartPoints lateMarch = {{midnight(2026, 3, 28), 50},
                                       {midnight(2026, 3, 29), 100},
                                       {midnight(2026, 3, 30), 250},
                                       {midnight(2026, 3, 31), 400}};
        QTest::newRow("this month") << QDate(2026, 3, 1).startOfDay() << 31 << lateMarch
                                    << steps(31, {{27, 50}, {28, 100}, {29, 250}, {30, 400}});
        QTest::newRow("previous month seen in April")
            << QDate(2026, 3, 1).startOfDay() << 30 << lateMarch << steps(30, {{27, 50}, {28, 100}, {29, 250}});
        QTest::newRow("autumn change") << QDate(2026, 10, 1).startOfDay() << 31
                                       << ChartPoints{{midnight(2026, 10, 25), 10},
                                                      {midnight(2026, 10, 26), 20},
                                                      {midnight(2026, 10, 31), 30}}
                                       << steps(31, {{24, 10}, {25, 20}, {30, 30}});
    }
    void daysAcrossTheClockChange()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, days);
        QFETCH(ChartPoints, points);
        QFETCH(ChartPoints, expected);
        QCOMPARE(text(normalizeRevenueSpots(points, start, days)), text(expected));
    }

    void trim_data()
    {
        QTest::addColumn<ChartPoints>("points");
        QTest::addColumn<double>("t");
        QTest::addColumn<ChartPoints>("expected");
        const ChartPoints five = {{0, 0}, {1, 10}, {2, 20}, {3, 40}, {4, 80}};
        QTest::newRow("half of five points") << five << 0.5 << five.first(3);
        QTest::newRow("0.6 of five points") << five << 0.6 << (five.first(3) << ChartPoint{2.4, 28});
        QTest::newRow("nearly all") << five << 0.99 << (five.first(4) << ChartPoint{3.96, 78.4});
        QTest::newRow("at 0") << five << 0.0 << five.first(1);
        QTest::newRow("below 0") << five << -0.5 << five.first(1);
        QTest::newRow("at 1") << five << 1.0 << five;
        QTest::newRow("above 1") << five << 1.5 << five;
        QTest::newRow("one point") << ChartPoints{{3, 7}} << 0.0 << ChartPoints{{3, 7}};
        QTest::newRow("no point") << ChartPoints{} << 0.5 << ChartPoints{};
    }
    void trim()
    {
        QFETCH(ChartPoints, points);
        QFETCH(double, t);
        QFETCH(ChartPoints, expected);
        QCOMPARE(text(trimSpotsByProgress(points, t)), text(expected));
    }

    void ranges_data()
    {
        QTest::addColumn<ChartPoints>("current");
        QTest::addColumn<ChartPoints>("previous");
        QTest::addColumn<ChartRanges>("expected");
        QTest::newRow("from the smaller first day of both months")
            << ChartPoints{{0, 120}, {1, 300}, {2, 300}} << ChartPoints{{0, 80}, {1, 80}, {2, 500}}
            << ChartRanges{0, 2, 80, 500};
        QTest::newRow("the longer line sets the x range")
            << ChartPoints{{0, 10}} << ChartPoints{{0, 0}, {1, 5}} << ChartRanges{0, 1, 0, 10};
        QTest::newRow("a single point at the origin")
            << ChartPoints{{0, 0}} << ChartPoints{} << ChartRanges{0, 0, 0, 0};
        QTest::newRow("an infinite sum") << ChartPoints{{0, 5}, {1, qInf()}} << ChartPoints{}
                                         << ChartRanges{0, 1, 5, 1};
        QTest::newRow("a sum that is not a number")
            << ChartPoints{{0, 5}, {1, qQNaN()}} << ChartPoints{} << ChartRanges{0, 1, 0, 1};
    }
    void ranges()
    {
        QFETCH(ChartPoints, current);
        QFETCH(ChartPoints, previous);
        QFETCH(ChartRanges, expected);
        const ChartRanges actual = chartRanges(current, previous);
        QCOMPARE(actual.minX, expected.minX);
        QCOMPARE(actual.maxX, expected.maxX);
        QCOMPARE(actual.minY, expected.minY);
        QCOMPARE(actual.maxY, expected.maxY);
    }

private:
    std::unique_ptr<tests::ScopedLocalZone> m_zone;
};

QUORVEL_TEST_MAIN(TestRevenueChartRules)
#include "tst_revenue_chart_rules.moc"
