#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/client_store.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/state/orders_client_choice.h"
#include "app/orders/orders_screen/state/orders_filters.h"
#include "app/orders/orders_screen/state/orders_list_loader.h"
#include "app/orders/orders_screen/state/orders_search.h"
#include "app/orders/orders_screen/state/pending_expansion.h"
#include "app/orders/orders_screen/state/single_order_mode.h"
#include "engine/prefs/preferences.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/orders_state_fixtures.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = quorvel::app::orders_screen_rules;
using Range = OrdersFilters::Range;

using quorvel::tests::clientRows;
using quorvel::tests::kStateDefaultOldestDay;
using quorvel::tests::kStateNow;
using quorvel::tests::kStateOldest;
using quorvel::tests::kStateOldestDay;

// The loader's reads run through the orders screen's state in its own test; here is the plan of the start's one read.
class TestOrdersListLoader : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    quorvel::tests::ManualClock m_clock{kStateNow};
    quorvel::tests::ManualTimerSource m_timers;

private slots:
    void init() { engine::Clock::setInstance(&m_clock); }
    void cleanup() { engine::Clock::setInstance(nullptr); }

    // The plan picks the client and the range from the oldest date and the clients read, as the start will: the
    // stored client when visible, else the first; the range of the month switches when it follows them, else the
    // oldest order's day to now, or the range held before when the oldest date could not be read.
    void openingPlan_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<qint64>>("visible");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("oldestRead");
        QTest::addColumn<bool>("rangeFollowsSwitches");
        QTest::addColumn<qint64>("client"); // 0: no read
        QTest::addColumn<Range>("range");   // an empty range: none
        const Range all{kStateOldestDay, kStateNow};
        const QList<qint64> visible{2, 3};
        QTest::newRow("stored client") << 3 << visible << "" << true << true << qint64(3) << all;
        QTest::newRow("stored client hidden") << 1 << visible << "" << true << true << qint64(2) << all;
        QTest::newRow("no clients") << 3 << QList<qint64>{} << "" << true << true << qint64(0) << all;
        QTest::newRow("this month") << 3 << visible << "this" << true << true << qint64(3)
                                    << rules::currentMonth(kStateNow);
        QTest::newRow("last month") << 3 << visible << "last" << true << true << qint64(3)
                                    << rules::previousMonth(kStateNow);
        QTest::newRow("oldest not read") << 3 << visible << "" << false << true << qint64(3)
                                         << Range{kStateDefaultOldestDay, kStateNow};
        QTest::newRow("not following, month on") << 3 << visible << "this" << true << false << qint64(3) << all;
        QTest::newRow("not following, oldest not read") << 3 << visible << "" << false << false << qint64(3) << Range();
    }
    void openingPlan()
    {
        QFETCH(int, stored);
        QFETCH(QList<qint64>, visible);
        QFETCH(QString, month);
        QFETCH(bool, oldestRead);
        QFETCH(bool, rangeFollowsSwitches);
        QFETCH(qint64, client);
        QFETCH(Range, range);
        engine::Preferences preferences(m_dir.filePath(QStringLiteral("preferences.ini")));
        preferences.clear();
        preferences.setInt(preference_keys::kSelectedClientId, stored);
        const auto unused = [] { return DatabaseHelper::instance().database(); };
        OrderQueries orders(unused);
        ClientStore clientStore(unused);
        OrderViewState viewState([] { return QColor(Qt::green); }, [] { return QString(); });
        OrdersClientChoice clients(clientStore, preferences);
        OrdersFilters filters(preferences, kStateNow);
        if (!month.isEmpty())
            filters.switchMonth(month == QLatin1String("this"), true);
        OrdersSearch search(m_timers);
        SingleOrderMode singleOrder;
        PendingExpansion expansion;
        OrdersPagedList list(viewState);
        OrdersListLoader loader(orders, {clients, filters, search, singleOrder, expansion, list, viewState});

        const OrderQueries::OpeningPlan plan = loader.openingPlan(rangeFollowsSwitches);
        // What the plan holds was taken when it was made.
        preferences.setInt(preference_keys::kSelectedClientId, 2);
        m_clock.m_now = kStateNow.addDays(40);
        const std::optional<OrderQueries::PageRequest> request =
            plan(oldestRead ? std::optional<QDateTime>(kStateOldest) : std::nullopt, clientRows(visible));
        m_clock.m_now = kStateNow;
        QCOMPARE(request.has_value(), client != 0);
        if (!request)
            return;
        QCOMPARE(request->clientId, client);
        QCOMPARE(request->page, 0);
        QVERIFY(request->alsoWhole.isEmpty());
        QCOMPARE(request->range.has_value(), range.start.isValid());
        if (request->range) {
            QCOMPARE(request->range->start, range.start);
            QCOMPARE(request->range->end, range.end);
        }
    }

    // The page read ahead is taken with the request it was read for; an opening that asked for none has none.
    void readAhead()
    {
        OrderQueries::Opening opening;
        QVERIFY(!OrdersListLoader::readAhead(opening));
        opening.request = OrderQueries::PageRequest::of(4, 0, std::nullopt, {});
        opening.page.total = 7;
        const std::optional<OrdersListLoader::PageReadAhead> ahead = OrdersListLoader::readAhead(opening);
        QVERIFY(ahead);
        QCOMPARE(ahead->request.clientId, qint64(4));
        QCOMPARE(ahead->page.total, 7);
        QVERIFY(!ahead->error);
    }
};

QUORVEL_TEST_MAIN(TestOrdersListLoader)
#include "tst_orders_list_loader.moc"
