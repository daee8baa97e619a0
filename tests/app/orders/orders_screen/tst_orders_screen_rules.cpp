#include "app/orders/orders_screen/orders_screen_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = quorvel::app::orders_screen_rules;

namespace {
engine::Row row(int closed, int toAccept, const QVariant &deadline)
{
    engine::Row values;
    values.insert(QStringLiteral("is_closed"), closed);
    values.insert(QStringLiteral("to_accept"), toAccept);
    values.insert(QStringLiteral("deadline"), deadline);
    return values;
}
} // namespace

class TestOrdersScreenRules : public QObject {
    Q_OBJECT

private slots:
    void barColor_data()
    {
        QTest::addColumn<engine::Row>("order");
        QTest::addColumn<QColor>("expected");
        const QColor primary(0xFF60827D);
        const QString future = QStringLiteral("2030-01-01T12:00:00.000");
        QTest::newRow("closed, sent, deadline") << row(1, 1, future) << QColor::fromRgba(0xFF5C6158);
        QTest::newRow("open, sent, deadline") << row(0, 1, future) << QColor::fromRgba(0xFF1E598A);
        QTest::newRow("open, sent, no deadline") << row(0, 1, QVariant()) << QColor::fromRgba(0xFF1E598A);
        QTest::newRow("open, unsent, future deadline") << row(0, 0, future) << QColor::fromRgba(0xFFAE180D);
        QTest::newRow("open, unsent, no deadline") << row(0, 0, QVariant()) << primary;
    }
    void barColor()
    {
        QFETCH(engine::Row, order);
        QFETCH(QColor, expected);
        QCOMPARE(rules::determineBarColor(order, QColor(0xFF60827D)), expected);
    }

    void overdueMarker_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("Polish marker, English") << "Plakat (po terminie)"
                                                << "(overdue)" << true;
        QTest::newRow("Polish marker, German") << "Plakat (po terminie)"
                                               << "(überfällig)" << true;
        QTest::newRow("English marker, English") << "Poster (overdue)"
                                                 << "(overdue)" << true;
        QTest::newRow("English marker, German") << "Poster (overdue)"
                                                << "(überfällig)" << false;
        QTest::newRow("plain note") << "Poster"
                                    << "(overdue)" << false;
    }
    void overdueMarker()
    {
        QFETCH(QString, note);
        QFETCH(QString, suffix);
        QFETCH(bool, overdue);
        QCOMPARE(rules::containsOverdueMarker(note, suffix), overdue);
        QVERIFY(!rules::containsOverdueMarker(std::nullopt, suffix));
    }

    // Stored deadlines are read leniently; what is no date counts as none.
    void parseDeadline_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime at(QDate(2026, 3, 1), QTime(12, 30));
        QTest::newRow("with milliseconds") << QVariant("2026-03-01T12:30:00.000") << at;
        QTest::newRow("without them") << QVariant("2026-03-01T12:30:00") << at;
        QTest::newRow("a blank for the T") << QVariant("2026-03-01 12:30:00") << at;
        QTest::newRow("a date alone: its midnight")
            << QVariant("2026-03-01") << QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        QTest::newRow("no date") << QVariant("soon") << QDateTime();
        QTest::newRow("none") << QVariant() << QDateTime();
    }
    void parseDeadline()
    {
        QFETCH(QVariant, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed =
            rules::parseDeadline(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
        QCOMPARE(parsed.value_or(QDateTime()), expected);
    }

    void bulkPeriodBounds_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDateTime january(QDate(2025, 1, 14), QTime(9, 0));
        const QDateTime december(QDate(2024, 12, 3), QTime(9, 0));
        const QDateTime march(QDate(2024, 3, 20), QTime(9, 0));
        QTest::newRow("previous month in January: December")
            << int(rules::BulkPeriod::previousMonth) << january << "2024-12-01T00:00:00.000"
            << "2024-12-31T23:59:59.999";
        QTest::newRow("this month in December ends on the 31st")
            << int(rules::BulkPeriod::currentMonth) << december << "2024-12-01T00:00:00.000"
            << "2024-12-31T23:59:59.999";
        QTest::newRow("previous month in March of a leap year")
            << int(rules::BulkPeriod::previousMonth) << march << "2024-02-01T00:00:00.000"
            << "2024-02-29T23:59:59.999";
        QTest::newRow("all: since 2000 up to today")
            << int(rules::BulkPeriod::all) << january << "2000-01-01T00:00:00.000"
            << "2025-01-14T23:59:59.999";
    }
    void bulkPeriodBounds()
    {
        QFETCH(int, period);
        QFETCH(QDateTime, now);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(rules::bulkPeriodBounds(rules::BulkPeriod(period), now), std::pair(from, to));
    }

    void months_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("thisFirst");
        QTest::addColumn<QDate>("thisLast");
        QTest::addColumn<QDate>("lastFirst");
        QTest::addColumn<QDate>("lastLast");
        QTest::newRow("January") << QDate(2026, 1, 15) << QDate(2026, 1, 1) << QDate(2026, 1, 31) << QDate(2025, 12, 1)
                                 << QDate(2025, 12, 31);
        QTest::newRow("December") << QDate(2026, 12, 31) << QDate(2026, 12, 1) << QDate(2026, 12, 31)
                                  << QDate(2026, 11, 1) << QDate(2026, 11, 30);
        QTest::newRow("March of a leap year")
            << QDate(2028, 3, 1) << QDate(2028, 3, 1) << QDate(2028, 3, 31) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    }
    void months()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, thisFirst);
        QFETCH(QDate, thisLast);
        QFETCH(QDate, lastFirst);
        QFETCH(QDate, lastLast);
        const QDateTime now(today, QTime(23, 59));
        const QTime midnight(0, 0);
        QCOMPARE(rules::currentMonth(now),
                 (rules::Range{QDateTime(thisFirst, midnight), QDateTime(thisLast, midnight)}));
        QCOMPARE(rules::previousMonth(now),
                 (rules::Range{QDateTime(lastFirst, midnight), QDateTime(lastLast, midnight)}));
    }

    void scrollToTop_data()
    {
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("far");
        QTest::addColumn<double>("jumpTo"); // -1: no jump
        QTest::addColumn<int>("durationMs");
        QTest::newRow("500 px, from 2000") << 500.0 << 2000.0 << true << false << -1.0 << 800;
        QTest::newRow("500 px, from 50000") << 500.0 << 50000.0 << true << true << 1250.0 << 500;
        QTest::newRow("500 px, from 300") << 500.0 << 300.0 << true << false << -1.0 << 200;
        QTest::newRow("500 px, from 10") << 500.0 << 10.0 << true << false << -1.0 << 200;
        QTest::newRow("500 px, from 0.5") << 500.0 << 0.5 << false << false << -1.0 << 0;
        QTest::newRow("500 px, from 3000: not far") << 500.0 << 3000.0 << true << false << -1.0 << 900;
        QTest::newRow("400 px, from 2600: far, short") << 400.0 << 2600.0 << true << true << 1000.0 << 400;
        QTest::newRow("400 px, from 2400: not far") << 400.0 << 2400.0 << true << false << -1.0 << 900;
    }
    void scrollToTop()
    {
        QFETCH(double, viewport);
        QFETCH(double, position);
        QFETCH(bool, run);
        QFETCH(bool, far);
        QFETCH(double, jumpTo);
        QFETCH(int, durationMs);
        const rules::ScrollToTopPlan plan = rules::planScrollToTop(position, 0, 100000, viewport);
        QCOMPARE(plan.run, run);
        QCOMPARE(plan.far, far);
        QCOMPARE(plan.jumpTo.value_or(-1.0), jumpTo);
        QCOMPARE(plan.durationMs, durationMs);
    }

    // A card's entry is staggered by its place among the cards that come in with it, at most ten steps.
    void entryStep_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("batchStart");
        QTest::addColumn<int>("step");
        QTest::newRow("first card of the first view") << 0 << 0 << 0;
        QTest::newRow("fourth card of the first view") << 3 << 0 << 3;
        QTest::newRow("first card of page 2") << 50 << 50 << 0;
        QTest::newRow("third card of page 5") << 202 << 200 << 2;
        QTest::newRow("below the view: at most ten steps") << 49 << 0 << 10;
        QTest::newRow("a card before the batch waits for nothing") << 10 << 50 << 0;
    }
    void entryStep()
    {
        QFETCH(int, position);
        QFETCH(int, batchStart);
        QFETCH(int, step);
        QCOMPARE(rules::entryStep(position, batchStart), step);
    }

    void thresholds()
    {
        QCOMPARE(rules::farThreshold(500), 3000.0);
        QCOMPARE(rules::farThreshold(400), 2500.0);
        QCOMPARE(rules::farThreshold(3000), 12000.0);
        QCOMPARE(rules::leadDistance(500), 1250.0);
        QCOMPARE(rules::leadDistance(400), 1000.0);
        QCOMPARE(rules::leadDistance(100), 600.0);
        QVERIFY(rules::showsScrollToTop(221));
        QVERIFY(!rules::showsScrollToTop(220));
        QVERIFY(rules::shouldLoadMore(900, 1000, false, true));
        QVERIFY(!rules::shouldLoadMore(899, 1000, false, true));
        QVERIFY(!rules::shouldLoadMore(1000, 1000, true, true));
        QVERIFY(!rules::shouldLoadMore(1000, 1000, false, false));
        QCOMPARE(rules::fadesFor(0, 0, 0), (rules::Fades{false, false}));
        QCOMPARE(rules::fadesFor(0, 0, 500), (rules::Fades{false, true}));
        QCOMPARE(rules::fadesFor(500, 0, 500), (rules::Fades{true, false}));
        QCOMPARE(rules::fadesFor(0.5, 0, 500), (rules::Fades{false, true}));
    }
};

QUORVEL_TEST_MAIN(TestOrdersScreenRules)
#include "tst_orders_screen_rules.moc"
