#include "app/data/db/preference_keys.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/s.h"
#include "app/stats/dashboard/statistics_panel_rules.h"
#include "app/stats/dashboard/statistics_widget.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = app::statistics_panel_rules;
namespace keys = app::statistics_keys;

// The statistics panel's rules: period steps and names, the cards' texts, the client card's and the tile's modes,
// and the staggered grid.
class TestStatisticsPanelRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }

    void periodSteps_data()
    {
        QTest::addColumn<QString>("dataKey");
        QTest::addColumn<QStringList>("periods"); // the first, then each step
        QTest::newRow("order count") << keys::kNewOrders
                                     << QStringList{"This Month", "To Date", "This Week", "This Month"};
        QTest::newRow("late orders") << rules::kLateOrders
                                     << QStringList{"This Week", "This Month", "To Date", "This Week"};
        QTest::newRow("revenue") << keys::kRevenuePercent << QStringList{"This Month", "Previous Month", "This Month"};
    }
    void periodSteps()
    {
        QFETCH(QString, dataKey);
        QFETCH(QStringList, periods);
        QString period = dataKey == rules::kLateOrders ? keys::kCurrentWeek : keys::kCurrentMonth;
        for (const QString &shown : periods) {
            QCOMPARE(rules::translateInterval(S::current(), period), shown);
            period = rules::nextInterval(period, dataKey);
        }
        QCOMPARE(rules::translateInterval(S::current(), QStringLiteral("Other")), QStringLiteral("Other"));
        QCOMPARE(rules::nextInterval(QStringLiteral("Other"), keys::kNewOrders), keys::kCurrentWeek);
    }

    void revenueTexts_data()
    {
        QTest::addColumn<QVariant>("percent");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<double>("gauge");
        QTest::newRow("goal 1000, revenue 1234.5") << QVariant(123.45) << QVariant(1234.5) << "123%"
                                                   << "1235" << 123.0;
        QTest::newRow("halves away from zero") << QVariant(49.5) << QVariant(-0.5) << "50%"
                                               << "-1" << 50.0;
        QTest::newRow("absent") << QVariant() << QVariant() << "0%"
                                << "0" << 0.0;
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN())
                                      << QVariant(std::numeric_limits<double>::infinity()) << "0%"
                                      << "0" << 0.0;
    }
    void revenueTexts()
    {
        QFETCH(QVariant, percent);
        QFETCH(QVariant, amount);
        QFETCH(QString, percentText);
        QFETCH(QString, amountText);
        QFETCH(double, gauge);
        QVariantMap figures;
        if (percent.isValid())
            figures.insert(keys::kRevenuePercent, percent);
        if (amount.isValid())
            figures.insert(keys::kRevenueAmount, amount);
        QCOMPARE(rules::revenueValueText(figures, rules::RevenueMode::percent), percentText);
        QCOMPARE(rules::revenueValueText(figures, rules::RevenueMode::amount), amountText);
        QCOMPARE(rules::gaugeValue(percentText), gauge);
    }

    void countsAndAverages()
    {
        QCOMPARE(rules::countText(QVariant()), QStringLiteral("0"));
        QCOMPARE(rules::countText(7), QStringLiteral("7"));
        QCOMPARE(rules::averageText(QVariant()), QStringLiteral("-"));
        QCOMPARE(rules::averageText(std::numeric_limits<double>::infinity()), QStringLiteral("-"));
        QCOMPARE(rules::averageText(1234.5), QStringLiteral("1235"));
        QCOMPARE(rules::averageKey(QVariant()), QStringLiteral("-"));
    }

    // Most frequent, most profitable, new clients: the data store's "N/A" for a period without orders, "Brak" for a
    // figure that is missing, stars only for a named client.
    void clientCard_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVariantMap>("figures");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("rated"); // 0: no stars
        const QVariantMap named{{keys::kMostFrequentClient, "Acme"},
                                {keys::kMostFrequentClientId, 4},
                                {keys::kMostProfitableClient, "Beta"},
                                {keys::kMostProfitableClientId, 5},
                                {keys::kNewClients, 2}};
        const QVariantMap none{{keys::kMostFrequentClient, keys::kNotAvailable},
                               {keys::kMostFrequentClientId, QVariant()},
                               {keys::kNewClients, 0}};
        QTest::newRow("most frequent") << 0 << named << "Most Frequent Client"
                                       << "Acme" << qint64(4);
        QTest::newRow("most profitable") << 1 << named << "Most Profitable Client"
                                         << "Beta" << qint64(5);
        QTest::newRow("new clients") << 2 << named << "New clients"
                                     << "2" << qint64(0);
        QTest::newRow("no orders in the period") << 0 << none << "Most Frequent Client"
                                                 << "N/A" << qint64(0);
        QTest::newRow("nothing loaded") << 1 << QVariantMap() << "Most Profitable Client"
                                        << "Brak" << qint64(0);
    }
    void clientCard()
    {
        QFETCH(int, mode);
        QFETCH(QVariantMap, figures);
        QFETCH(QString, title);
        QFETCH(QString, value);
        QFETCH(qint64, rated);
        const rules::ClientCard card = rules::clientCard(S::current(), mode, figures);
        QCOMPARE(card.title, title);
        QCOMPARE(card.value, value);
        QCOMPARE(card.ratedClient.value_or(0), rated);
        QCOMPARE(rules::nextClientMode(mode), (mode + 1) % 3);
    }

    void panelModes_data()
    {
        QTest::addColumn<QVariant>("stored");     // calendar_view_mode; invalid: none
        QTest::addColumn<QVariant>("legacyList"); // show_deadlines_list; invalid: none
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("next");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << 0 << "Calendar" << 1;
        QTest::newRow("earlier layout's list") << QVariant() << QVariant(true) << 1 << "Deadlines" << 2;
        QTest::newRow("earlier layout's calendar") << QVariant() << QVariant(false) << 0 << "Calendar" << 1;
        QTest::newRow("stored mode decides") << QVariant(2) << QVariant(true) << 2 << "Sent after the deadline" << 3;
        QTest::newRow("unsettled") << QVariant(3) << QVariant() << 3 << "Unsettled" << 0;
        QTest::newRow("a mode of another layout") << QVariant(7) << QVariant() << 7 << "Calendar" << 0;
    }
    void panelModes()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, legacyList);
        QFETCH(int, mode);
        QFETCH(QString, label);
        QFETCH(int, next);
        QTemporaryDir folder;
        engine::Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
        if (stored.isValid())
            preferences.setInt(preference_keys::kCalendarViewMode, stored.toInt());
        if (legacyList.isValid())
            preferences.setBool(preference_keys::kShowDeadlinesList, legacyList.toBool());
        QCOMPARE(rules::panelModeFrom(preferences), mode);
        QCOMPARE(rules::panelModeLabel(S::current(), mode), label);
        QCOMPARE(rules::nextPanelMode(mode), next);
    }

    // The revenue card above the panel tile on the left; the order count, the average, the client card and the
    // chart on the right; both columns end together.
    void staggeredGrid()
    {
        const QList<QRect> tiles = StatisticsWidget::staggeredTiles(408, {2.2, 1, 1, 1, 2.3, 1.5});
        const int column = (408 - 24) / 4; // 96
        QCOMPARE(tiles.size(), 6);
        for (int i : {0, 4})
            QCOMPARE(tiles.at(i).left(), 0);
        for (int i : {1, 2, 3, 5})
            QCOMPARE(tiles.at(i).left(), 2 * column + 16);
        QCOMPARE(tiles.at(0).height(), qRound(2.2 * column + 1.2 * 8));
        QCOMPARE(tiles.at(1).top(), 0);
        QCOMPARE(tiles.at(4).top(), tiles.at(0).bottom() + 1 + 8);
        QVERIFY(qAbs(tiles.at(4).bottom() - tiles.at(5).bottom()) <= 1);
        QCOMPARE(tiles.at(0).width(), 2 * column + 8);
    }
};

QUORVEL_TEST_MAIN(TestStatisticsPanelRules)
#include "tst_statistics_panel_rules.moc"
