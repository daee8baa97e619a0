#include "app/data/db/preference_keys.h"
#include "app/orders/orders_screen/state/orders_filters.h"
#include "engine/prefs/preferences.h"
#include "tests/support/orders_state_fixtures.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = quorvel::app::orders_screen_rules;
using Range = OrdersFilters::Range;

using quorvel::tests::kStateDefaultOldestDay;
using quorvel::tests::kStateNow;
using quorvel::tests::kStateOldest;
using quorvel::tests::kStateOldestDay;

namespace {
const Range kSlid{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 6, 1), QTime(0, 0))};
} // namespace

class TestOrdersFilters : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<engine::Preferences> m_preferences;

    // A space-separated list of steps: open, closed, -open, -closed, archived, -archived, thisMonth, lastMonth,
    // -thisMonth, -lastMonth (each switch as the screen turns it), oldest (the oldest order's date read), slider.
    void run(OrdersFilters &filters, const QString &steps)
    {
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool on = !step.startsWith(QLatin1Char('-'));
            const QString name = on ? step : step.mid(1);
            if (name == QLatin1String("open")) {
                filters.setOnlyOpen(on);
            } else if (name == QLatin1String("closed")) {
                filters.setOnlyClosed(on);
            } else if (name == QLatin1String("archived")) {
                filters.setShowArchived(on);
                filters.storeShowArchived();
            } else if (name == QLatin1String("thisMonth") || name == QLatin1String("lastMonth")) {
                const bool current = name == QLatin1String("thisMonth");
                filters.switchMonth(current, on);
                filters.storeMonthSwitches(current, on);
                if (on)
                    filters.showMonth(current, kStateNow);
                else
                    filters.resetRange(kStateNow);
            } else if (name == QLatin1String("oldest")) {
                filters.takeOldestDate(kStateOldest, kStateNow);
            } else if (name == QLatin1String("slider")) {
                filters.setRange(kSlid);
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
    }

private slots:
    void init()
    {
        m_preferences = std::make_unique<engine::Preferences>(m_dir.filePath(QStringLiteral("preferences.ini")));
        m_preferences->clear();
    }
    void cleanup() { m_preferences.reset(); }

    // This month wins over Last month; with neither the range runs from the oldest order's day to now.
    void switchedRange_data()
    {
        QTest::addColumn<bool>("currentMonth");
        QTest::addColumn<bool>("previousMonth");
        QTest::addColumn<Range>("expected");
        QTest::newRow("neither") << false << false << Range{kStateOldestDay, kStateNow};
        QTest::newRow("this month") << true << false << rules::currentMonth(kStateNow);
        QTest::newRow("last month") << false << true << rules::previousMonth(kStateNow);
        QTest::newRow("both") << true << true << rules::currentMonth(kStateNow);
    }
    void switchedRange()
    {
        QFETCH(bool, currentMonth);
        QFETCH(bool, previousMonth);
        QFETCH(Range, expected);
        QCOMPARE(OrdersFilters::switchedRange(currentMonth, previousMonth, kStateOldestDay, kStateNow), expected);
    }

    // Only open and only closed exclude each other, and so do the two months; the months and the archived switch are
    // stored, and a new filter set reads them back.
    void switches_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<bool>>("expected"); // open, closed, archived, this month, last month
        QTest::newRow("none") << "" << QList<bool>{false, false, true, false, false};
        QTest::newRow("open then closed") << "open closed" << QList<bool>{false, true, true, false, false};
        QTest::newRow("closed then open") << "closed open" << QList<bool>{true, false, true, false, false};
        QTest::newRow("closed, open off") << "closed -open" << QList<bool>{false, true, true, false, false};
        QTest::newRow("archived off") << "-archived" << QList<bool>{false, false, false, false, false};
        QTest::newRow("this then last month") << "thisMonth lastMonth" << QList<bool>{false, false, true, false, true};
        QTest::newRow("last then this month") << "lastMonth thisMonth" << QList<bool>{false, false, true, true, false};
        QTest::newRow("this month off") << "thisMonth -thisMonth" << QList<bool>{false, false, true, false, false};
    }
    void switches()
    {
        QFETCH(QString, steps);
        QFETCH(QList<bool>, expected);
        OrdersFilters filters(*m_preferences, kStateNow);
        run(filters, steps);
        QCOMPARE((QList<bool>{filters.showOnlyOpen(), filters.showOnlyClosed(), filters.showArchivedOrders(),
                              filters.isCurrentMonthSelected(), filters.isPreviousMonthSelected()}),
                 expected);
        QCOMPARE(filters.listFilters().onlyOpen, filters.showOnlyOpen());
        QCOMPARE(filters.listFilters().onlyClosed, filters.showOnlyClosed());
        QCOMPARE(filters.listFilters().showArchived, filters.showArchivedOrders());

        OrdersFilters reopened(*m_preferences, kStateNow);
        reopened.loadStoredSwitches();
        QCOMPARE((QList<bool>{reopened.showArchivedOrders(), reopened.isCurrentMonthSelected(),
                              reopened.isPreviousMonthSelected()}),
                 expected.mid(2));
    }

    // The range and the slider's bounds after each way of setting them; the slider's release leaves the bounds.
    void range_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<Range>("range");
        QTest::addColumn<Range>("slider");
        const Range fromDefault{kStateDefaultOldestDay, kStateNow};
        const Range fromOldest{kStateOldestDay, kStateNow};
        QTest::newRow("oldest read") << "oldest" << fromOldest << fromOldest;
        QTest::newRow("this month") << "oldest thisMonth" << rules::currentMonth(kStateNow)
                                    << rules::currentMonth(kStateNow);
        QTest::newRow("last month") << "lastMonth" << rules::previousMonth(kStateNow)
                                    << rules::previousMonth(kStateNow);
        QTest::newRow("month off") << "oldest lastMonth -lastMonth" << fromOldest << fromOldest;
        QTest::newRow("slider") << "slider" << kSlid << fromDefault;
        QTest::newRow("slider, then oldest") << "slider oldest" << fromOldest << fromOldest;
    }
    void range()
    {
        QFETCH(QString, steps);
        QFETCH(Range, range);
        QFETCH(Range, slider);
        OrdersFilters filters(*m_preferences, kStateNow);
        QVERIFY(!filters.dateRange());
        QVERIFY(!filters.queryRange());
        run(filters, steps);
        QCOMPARE(filters.dateRange(), std::optional<Range>(range));
        QCOMPARE(filters.queryRange()->start, range.start);
        QCOMPARE(filters.queryRange()->end, range.end);
        QCOMPARE((Range{QDateTime::fromMSecsSinceEpoch(filters.sliderMin()),
                        QDateTime::fromMSecsSinceEpoch(filters.sliderMax())}),
                 slider);
    }

    // The range follows the month switches as they stand.
    void followSwitches()
    {
        OrdersFilters filters(*m_preferences, kStateNow);
        filters.takeOldestDate(kStateOldest, kStateNow);
        filters.switchMonth(false, true);
        filters.followSwitches(kStateNow);
        QCOMPARE(filters.dateRange(), std::optional<Range>(rules::previousMonth(kStateNow)));
        filters.switchMonth(false, false);
        filters.followSwitches(kStateNow.addDays(1));
        QCOMPARE(filters.dateRange(), std::optional<Range>(Range{kStateOldestDay, kStateNow.addDays(1)}));
        QCOMPARE(filters.sliderMax(), kStateNow.addDays(1).toMSecsSinceEpoch());
    }
};

QUORVEL_TEST_MAIN(TestOrdersFilters)
#include "tst_orders_filters.moc"
