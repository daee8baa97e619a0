#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/client_store.h"
#include "app/l10n/s.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;

namespace {
namespace keys = preference_keys;

QStringList numbers(const OrderList &orders)
{
    QStringList shown;
    for (const std::shared_ptr<OrderEntry> &order : orders)
        shown << order->row.value(QStringLiteral("numer_zlecenia")).toString();
    return shown;
}

// The second client's orders have ids from 1000 on.
QSet<qint64> clientsOf(const OrderList &orders)
{
    QSet<qint64> clients;
    for (const std::shared_ptr<OrderEntry> &order : orders)
        clients.insert(order->id() >= 1000 ? 2 : 1);
    return clients;
}

// What a list shows of each order, for comparing two lists: the orders in their order, each whole one with its row,
// its sessions and the values its card draws from, each summary with its row of id, number and total.
QStringList shownOrders(OrdersCardScreenState &state)
{
    QStringList shown;
    const auto ids = [](const engine::Rows &sessions) {
        QStringList list;
        for (const engine::Row &session : sessions)
            list << session.value(QStringLiteral("id")).toString();
        return list.join(QLatin1Char(','));
    };
    for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders()) {
        QStringList values;
        const QVariantMap row = order->row.toMap();
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            values << it.key() + QLatin1Char('=') + it.value().toString();
        QString text = values.join(QLatin1Char(' '));
        if (!order->isSummary()) {
            text += QStringLiteral(" | revisions %1 work %2 total %3")
                        .arg(ids(order->correctionSessions), ids(order->workSessions))
                        .arg(order->totalCost->value());
        }
        if (const OrderViewState::Entry *entry = state.viewState().entry(order->id());
            entry && state.viewState().isDrawable(order->id())) {
            text += QStringLiteral(" | drawn open %1 finished %2 to-accept %3 deadline %4 note %5 bar %6")
                        .arg(entry->open->value())
                        .arg(entry->finished->value())
                        .arg(entry->toAccept->value())
                        .arg(entry->deadline->value().value_or(QStringLiteral("-")),
                             entry->note->value().value_or(QStringLiteral("-")), entry->barColor->value().name());
        }
        shown << text;
    }
    return shown;
}
} // namespace

class TestOrdersCardScreenState : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualClock m_clock{QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    ManualTimerSource m_timers;
    OrderNavigationNotifier m_navigation;
    std::unique_ptr<OrdersCardScreenState> m_state;

    SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }

    void addClient(qint64 id, const QString &name, int hidden = 0)
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (%1, '%2', %3)")
                        .arg(id)
                        .arg(name)
                        .arg(hidden));
    }
    // Orders 1..count of the client, one a day back from the 17th of March 2026, number n costing n.
    void addOrders(qint64 clientId, int count, int firstId = 1)
    {
        file().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO zlecenie (id, klient_id, data_zlecenia, numer_zlecenia, opis_zlecenia, "
                                   "total_cost, is_deleted, is_closed, is_finish) SELECT i + %3, %2, "
                                   "strftime('%Y-%m-%dT10:00:00.000', '2026-03-17', '-' || (i - 1) || ' days'), i, "
                                   "'Plakat ' || i, i, 0, 0, 0 FROM n")
                        .arg(count)
                        .arg(clientId)
                        .arg(firstId - 1));
    }
    void addOrder(qint64 id, qint64 clientId, int number, const QString &date, const QString &description,
                  const QString &flags = QStringLiteral("0, 0, 0"))
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, "
                                   "total_cost, is_closed, is_finish, included_in_statement) "
                                   "VALUES (%1, %2, %3, '%4', '%5', 10, %6)")
                        .arg(id)
                        .arg(clientId)
                        .arg(number)
                        .arg(date, description, flags));
    }
    OrdersCardScreenState &makeState()
    {
        m_state = std::make_unique<OrdersCardScreenState>(db().orderQueries(), db().clients(),
                                                          engine::Preferences::instance(), &m_navigation, m_timers);
        return *m_state;
    }
    // The state after its start has settled.
    OrdersCardScreenState &started()
    {
        OrdersCardScreenState &state = makeState();
        await(state.initializeApp());
        settle();
        return state;
    }
    // Lets the loads started without waiting finish.
    void settle()
    {
        QTest::qWait(30);
        QTRY_VERIFY(!m_state->isLoading());
        QTest::qWait(30);
    }

    // The switches of a test row: "open", "closed", "-archived", "thisMonth", "lastMonth", each let settle.
    void applySwitches(OrdersCardScreenState &state, const QString &switches)
    {
        for (const QString &name : switches.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (name == QLatin1String("open"))
                state.setShowOnlyOpen(true);
            else if (name == QLatin1String("closed"))
                state.setShowOnlyClosed(true);
            else if (name == QLatin1String("-archived"))
                state.setShowArchivedOrders(false);
            else if (name == QLatin1String("thisMonth"))
                state.setCurrentMonthSelected(true);
            else if (name == QLatin1String("lastMonth"))
                state.setPreviousMonthSelected(true);
            settle();
            QTRY_VERIFY(state.isDisplayedListCounted());
        }
    }
    // A register of 400 orders of one client, one a day back from the 17th of March 2026: every third closed, every
    // seventh archived, every fifth with a deadline and a note; two work sessions and a revision session on every
    // fourth.
    void addMixedRegister()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 400);
        file().exec(QStringLiteral("UPDATE zlecenie SET is_closed = 1 WHERE id % 3 = 0"));
        file().exec(QStringLiteral("UPDATE zlecenie SET is_finish = 1 WHERE id % 7 = 0"));
        file().exec(QStringLiteral("UPDATE zlecenie SET deadline = '2026-04-01T12:00:00.000', notatka = 'Nr ' || id "
                                   "WHERE id % 5 = 0"));
        file().exec(QStringLiteral("INSERT INTO sesje_pracy (zlecenie_id, czas_trwania) SELECT id, 60 FROM zlecenie "
                                   "WHERE id % 4 = 0 UNION ALL SELECT id, 30 FROM zlecenie WHERE id % 4 = 0"));
        file().exec(QStringLiteral("INSERT INTO sesje_poprawkowe (zlecenie_id, czas_trwania) SELECT id, 20 FROM "
                                   "zlecenie WHERE id % 4 = 0"));
    }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("orders"));
        engine::Preferences::instance().clear();
        m_navigation.clearRequest();
        S::load(QStringLiteral("en"));
    }
    void cleanup()
    {
        m_state.reset();
        engine::Clock::setInstance(nullptr);
    }

    // Without stored switches: This month and Last month off, Archived on, the first visible client chosen.
    void start_withoutPreferences_choosesTheFirstVisibleClient()
    {
        addClient(1, QStringLiteral("Ukryty"), 1);
        addClient(2, QStringLiteral("Atelier"));
        addClient(3, QStringLiteral("Studio"));
        engine::Preferences::instance().setInt(keys::kSelectedClientId, 1); // hidden: not taken
        OrdersCardScreenState &state = started();
        QCOMPARE(state.clients().size(), 2);
        QCOMPARE(state.selectedClientId(), std::optional<qint64>(2));
        QVERIFY(!state.isCurrentMonthSelected());
        QVERIFY(!state.isPreviousMonthSelected());
        QVERIFY(state.showArchivedOrders());
        QCOMPARE(state.oldestOrderDate(), QDateTime(QDate(2023, 5, 16), QTime(0, 0)));
        QVERIFY(state.filteredOrders().isEmpty());
        QVERIFY(!state.hasMore());
    }

    // The start reads the oldest date, the clients and the first page in one go: the database is asked for once
    // before the page is shown, whichever switches and client were stored, and the page is the one the list shows.
    void start_readsOnceBeforeTheFirstPage_data()
    {
        QTest::addColumn<QString>("switched");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("shown");
        QTest::newRow("all orders") << QString() << 2 << 1000 << 50;
        QTest::newRow("this month") << keys::kIsCurrentMonthSelected << 1 << 1 << 17;
        QTest::newRow("last month") << keys::kIsPreviousMonthSelected << 1 << 18 << 28;
        QTest::newRow("stored client hidden") << QString() << 3 << 1 << 50;
    }

    void start_readsOnceBeforeTheFirstPage()
    {
        QFETCH(QString, switched);
        QFETCH(int, stored);
        QFETCH(int, firstNumber);
        QFETCH(int, shown);
        addClient(1, QStringLiteral("Atelier"));
        addClient(2, QStringLiteral("Studio"));
        addClient(3, QStringLiteral("Ukryty"), 1);
        addOrders(1, 120);
        // The second client's orders are numbered from 1000.
        file().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70) "
                                   "INSERT INTO zlecenie (id, klient_id, data_zlecenia, numer_zlecenia, total_cost) "
                                   "SELECT 1000 + i, 2, strftime('%Y-%m-%dT10:00:00.000', '2026-03-17', '-' || (i - 1) "
                                   "|| ' days'), 999 + i, i FROM n"));
        if (!switched.isEmpty())
            engine::Preferences::instance().setBool(switched, true);
        engine::Preferences::instance().setInt(keys::kSelectedClientId, stored);
        int asked = 0;
        const auto counted = [&asked] {
            ++asked;
            return DatabaseHelper::instance().database();
        };
        OrderQueries orders(counted);
        ClientStore clients(counted);
        OrdersCardScreenState state(orders, clients, engine::Preferences::instance(), &m_navigation, m_timers);
        int askedWhenShown = -1;
        QStringList shownNumbers;
        connect(&state, &OrdersCardScreenState::listChanged, this, [&] {
            QStringList drawn;
            for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders()) {
                if (state.viewState().isDrawable(order->id()))
                    drawn << order->row.value(QStringLiteral("numer_zlecenia")).toString();
            }
            if (askedWhenShown < 0 && drawn.size() == shown) {
                askedWhenShown = asked;
                shownNumbers = drawn;
            }
        });
        await(state.initializeApp());
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(askedWhenShown, 1);
        QStringList expected;
        for (int number = firstNumber; number < firstNumber + shown; ++number)
            expected << QString::number(number);
        QCOMPARE(shownNumbers, expected);
        QCOMPARE(numbers(state.orders()), expected);
        QCOMPARE(state.selectedClientId(), std::optional<qint64>(stored == 2 ? 2 : 1));
    }

    // A start whose client list cannot be read ends there and says so; the screen stays open with what it had.
    void start_failing_reportsTheFailure()
    {
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral("ALTER TABLE klient RENAME TO klient_gone"));
        OrdersCardScreenState &state = makeState();
        QSignalSpy failed(&state, &OrdersCardScreenState::loadFailed);
        await(state.initializeApp());
        QCOMPARE(failed.count(), 1);
        QVERIFY(state.clients().isEmpty());
        QVERIFY(!state.isLoading());
    }

    // 120 orders: the first page loads 50, the filter pass counts and sums all 120; pages 2 and 3 come on
    // load-more, and nothing after the third.
    void pagedLoad_loadsFiftyAPageAndCountsEveryOrder()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 120);
        OrdersCardScreenState &state = started();
        QCOMPARE(state.orders().size(), 50);
        QCOMPARE(state.filteredOrders().size(), 120);
        QCOMPARE(state.totalDisplayedCost().value(), 120 * 121 / 2.0);
        QCOMPARE(numbers(state.orders()).first(), QStringLiteral("1")); // newest first
        int drawable = 0;
        for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders())
            drawable += state.viewState().isDrawable(order->id()) ? 1 : 0;
        QCOMPARE(drawable, 50);
        QVERIFY(state.hasMore());

        await(state.loadOrders(true));
        QCOMPARE(state.orders().size(), 100);
        QVERIFY(state.hasMore());
        await(state.loadOrders(true));
        QCOMPARE(state.orders().size(), 120);
        QVERIFY(!state.hasMore());
        const int requests = state.loadRequestId();
        await(state.loadOrders(true));
        QCOMPARE(state.orders().size(), 120);
        QCOMPARE(state.loadRequestId(), requests + 1);
        QCOMPARE(numbers(state.orders()).last(), QStringLiteral("120"));

        // A changed price reaches the running total at once.
        state.filteredOrders().first()->totalCost->setValue(1001);
        QCOMPARE(state.totalDisplayedCost().value(), 120 * 121 / 2.0 - 1 + 1001);
    }

    // The first page is shown before the list is counted: its 50 orders come whole, then the list of all 120 follows,
    // the 70 others held as summaries of their id, number and total. Until a list's count arrives the count and total
    // shown are the last ones counted (none, for a list started over), for the first list as for a list of other
    // switches; the next page of a counted list shows in it. Once counted, the count and total are the list's, in the
    // order and with the figures of every order read whole.
    void pagedLoad_showsThePageBeforeTheCount()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 120);
        file().exec(QStringLiteral("UPDATE zlecenie SET is_closed = 1 WHERE id % 4 = 0")); // 30 closed
        OrdersCardScreenState &state = makeState();
        struct Shown {
            qsizetype size;
            int whole;
            bool counted;
            int count;
            double total;
        };
        QList<Shown> shown;
        connect(&state, &OrdersCardScreenState::listChanged, this, [&] {
            int whole = 0;
            for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders())
                whole += order->isSummary() ? 0 : 1;
            shown << Shown{state.filteredOrders().size(), whole, state.isDisplayedListCounted(), state.displayedCount(),
                           state.totalDisplayedCost().value()};
        });
        const auto firstDrawn = [&shown](int whole) {
            return std::find_if(shown.cbegin(), shown.cend(), [whole](const Shown &s) { return s.whole == whole; });
        };
        const auto checkCounted = [&](const QStringList &numbersExpected, double total) {
            QVERIFY(state.isDisplayedListCounted());
            QCOMPARE(numbers(state.filteredOrders()), numbersExpected);
            QCOMPARE(state.displayedCount(), int(numbersExpected.size()));
            QCOMPARE(state.totalDisplayedCost().value(), total);
            for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders()) {
                QCOMPARE(order->isSummary(), !state.viewState().isDrawable(order->id()));
                if (order->isSummary()) {
                    QCOMPARE(order->row.size(), 3);
                    QVERIFY(order->correctionSessions.isEmpty() && order->workSessions.isEmpty());
                }
            }
        };
        QStringList all;
        QStringList open;
        double openTotal = 0;
        for (int number = 1; number <= 120; ++number) {
            all << QString::number(number);
            if (number % 4 != 0) {
                open << QString::number(number);
                openTotal += number;
            }
        }

        await(state.initializeApp());
        settle();
        const auto page = firstDrawn(50);
        QVERIFY(page != shown.cend());
        QCOMPARE(page->size, 50);
        QVERIFY(!page->counted);
        QCOMPARE(page->count, 0);
        QCOMPARE(page->total, 0.0);
        checkCounted(all, 120 * 121 / 2.0);

        // The next page of the same list shows in the list as counted: the count never leaves it.
        shown.clear();
        await(state.loadOrders(true));
        const auto nextPage = firstDrawn(100);
        QVERIFY(nextPage != shown.cend());
        QVERIFY(std::all_of(shown.cbegin(), shown.cend(), [](const Shown &s) { return s.counted && s.count == 120; }));
        checkCounted(all, 120 * 121 / 2.0);

        shown.clear();
        state.setShowOnlyOpen(true);
        settle();
        // The switch starts the list over: its drawn orders show while it is counted, with nothing counted yet.
        const auto openPage =
            std::find_if(shown.cbegin(), shown.cend(), [](const Shown &s) { return !s.counted && s.whole > 0; });
        QVERIFY(openPage != shown.cend());
        QCOMPARE(openPage->size, qsizetype(openPage->whole));
        QCOMPARE(openPage->count, 0);
        QCOMPARE(openPage->total, 0.0);
        QTRY_VERIFY(state.isDisplayedListCounted());
        checkCounted(open, openTotal);
    }

    // The statement reads every displayed order: those held whole as they stand, with their total as it is now, and
    // the summaries read whole, each as the search reads it, in the list's order.
    void displayedRows_readTheSummariesWhole()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 120);
        OrdersCardScreenState &state = started();
        QCOMPARE(state.filteredOrders().size(), 120);
        state.filteredOrders().first()->totalCost->setValue(1001);
        const engine::Rows rows = await(state.displayedRows());
        const engine::Rows searched = await(db().orderQueries().searchOrders(1, QString()));
        QCOMPARE(rows.size(), searched.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            engine::Row expected = searched.at(i);
            if (i == 0)
                expected.insert(QStringLiteral("total_cost"), 1001.0);
            QCOMPARE(rows.at(i), expected);
        }
    }

    // The orders held as summaries count, sum and read whole as the register holds them, those without a number or a
    // total among them, for the full list as for a filter pass over a search's text; a summary's row holds the id,
    // number and total columns. The statement takes an order held whole with its total as it is now (0 for none).
    void summaries_countSumAndReadAsTheRegister_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("where");
        QTest::newRow("the full list") << QString() << QStringLiteral("1");
        QTest::newRow("a search's filter pass") << QStringLiteral("1") << QStringLiteral("opis_zlecenia LIKE '%1%'");
    }
    void summaries_countSumAndReadAsTheRegister()
    {
        QFETCH(QString, query);
        QFETCH(QString, where);
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 120);
        file().exec(QStringLiteral("UPDATE zlecenie SET total_cost = NULL WHERE id % 9 = 0"));
        file().exec(QStringLiteral("UPDATE zlecenie SET numer_zlecenia = NULL WHERE id % 11 = 0"));
        file().exec(QStringLiteral("UPDATE zlecenie SET total_cost = total_cost + 0.25 WHERE id % 4 = 0"));
        OrdersCardScreenState &state = started();
        if (!query.isEmpty()) {
            state.searchFieldChanged(query);
            m_timers.advance(std::chrono::milliseconds(500));
            settle();
            // A switch over the search's text: its filter pass counts the list.
            state.setShowArchivedOrders(false);
            settle();
        }
        QTRY_VERIFY(state.isDisplayedListCounted());
        const QString orderedWhere =
            QStringLiteral(" FROM zlecenie WHERE %1 ORDER BY data_zlecenia DESC, id").arg(where);
        const QStringList expected = file().rows(
            QStringLiteral(
                "SELECT id, numer_zlecenia, CASE WHEN total_cost IS NOT NULL THEN printf('%g', total_cost) END") +
            orderedWhere);
        QCOMPARE(state.displayedCount(), expected.size());
        QCOMPARE(
            state.totalDisplayedCost().value(),
            file().rows(QStringLiteral("SELECT TOTAL(total_cost) FROM zlecenie WHERE ") + where).first().toDouble());
        QStringList shown;
        int summaries = 0;
        int drawn = 0;
        const OrderList orders = state.filteredOrders();
        for (const std::shared_ptr<OrderEntry> &order : orders) {
            QStringList values;
            for (const QString &column :
                 {QStringLiteral("id"), QStringLiteral("numer_zlecenia"), QStringLiteral("total_cost")}) {
                const QVariant value = order->row.value(column);
                values << (value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("NULL"));
            }
            shown << values.join(QLatin1Char('|'));
            if (order->isSummary()) {
                ++summaries;
                QCOMPARE(order->row.size(), 3);
            }
            drawn += state.viewState().isDrawable(order->id()) ? 1 : 0;
        }
        QCOMPARE(shown, expected);
        QCOMPARE(summaries, expected.size() - drawn);
        QCOMPARE(summaries > 0, query.isEmpty());
        engine::Rows read = await(db().orderQueries().searchOrders(1, query));
        QCOMPARE(read.size(), orders.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (!orders.at(i)->isSummary())
                read[i].insert(QStringLiteral("total_cost"), orders.at(i)->totalCost->value());
        }
        QCOMPARE(await(state.displayedRows()), read);
    }

    // An order asked for by its number expands when the list holds it as a summary, below the first page.
    void navigation_expandsASummary()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 120);
        OrdersCardScreenState &state = started();
        QTRY_VERIFY(state.isDisplayedListCounted());
        QVERIFY(!state.viewState().isDrawable(100));
        m_navigation.setRequest({1, 100, true, false});
        state.attachNavigation();
        settle();
        QTRY_VERIFY(state.isDisplayedListCounted());
        QCOMPARE(state.displayedCount(), 120);
        const OrderViewState::Entry *entry = state.viewState().entry(100);
        QVERIFY(entry && entry->expanded && entry->expanded->value());
        QVERIFY(!state.viewState().entry(1)->expanded->value());
    }

    // A client chosen while the previous client's page loads: only the new client's first page is shown.
    void clientSwitch_midLoad_showsOnlyTheNewClientsFirstPage()
    {
        addClient(1, QStringLiteral("Atelier"));
        addClient(2, QStringLiteral("Studio"));
        addOrders(1, 120);
        addOrders(2, 70, 1000);
        OrdersCardScreenState &state = makeState();
        await(state.loadClients());
        QCOMPARE(state.selectedClientId(), std::optional<qint64>(1));
        // A long statement ahead in the database's queue keeps the first client's load waiting for its answers.
        std::shared_ptr<engine::Database> connection = await(db().database());
        QCoro::Task<engine::Rows> busy =
            connection->rawQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                                "i < 2000000) SELECT COUNT(*) FROM n"));
        QCoro::Task<> running = state.loadOrders();
        QVERIFY(state.isLoading());
        state.chooseClient(2);
        await(std::move(running));
        await(std::move(busy));
        settle();
        QCOMPARE(clientsOf(state.orders()), QSet<qint64>{2});
        QCOMPARE(state.orders().size(), 50);
        QTRY_COMPARE(state.filteredOrders().size(), 70);
        QCOMPARE(clientsOf(state.filteredOrders()), QSet<qint64>{2});
        QCOMPARE(engine::Preferences::instance().getInt(keys::kSelectedClientId), std::optional<int>(2));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QStringList>("shown");
        // Orders: 1 open (March), 2 closed (March), 3 archived (March), 4 open (February), 5 in a statement (March).
        QTest::newRow("none") << "" << QStringList{"1", "2", "3", "5", "4"};
        QTest::newRow("open") << "open" << QStringList{"1", "3", "5", "4"};
        QTest::newRow("closed") << "closed" << QStringList{"2"};
        QTest::newRow("open then closed") << "open closed" << QStringList{"2"};
        QTest::newRow("closed then open") << "closed open" << QStringList{"1", "3", "5", "4"};
        QTest::newRow("archived off") << "-archived" << QStringList{"1", "2", "5", "4"};
        QTest::newRow("this month") << "thisMonth" << QStringList{"1", "2", "3", "5"};
        QTest::newRow("last month") << "lastMonth" << QStringList{"4"};
        QTest::newRow("this then last month") << "thisMonth lastMonth" << QStringList{"4"};
    }
    void filters()
    {
        QFETCH(QString, switches);
        QFETCH(QStringList, shown);
        addClient(1, QStringLiteral("Atelier"));
        addOrder(1, 1, 1, QStringLiteral("2026-03-10T09:00:00.000"), QStringLiteral("A"));
        addOrder(2, 1, 2, QStringLiteral("2026-03-09T09:00:00.000"), QStringLiteral("B"), QStringLiteral("1, 0, 0"));
        addOrder(3, 1, 3, QStringLiteral("2026-03-08T09:00:00.000"), QStringLiteral("C"), QStringLiteral("0, 1, 0"));
        addOrder(5, 1, 5, QStringLiteral("2026-03-07T09:00:00.000"), QStringLiteral("E"), QStringLiteral("0, 0, 1"));
        addOrder(4, 1, 4, QStringLiteral("2026-02-28T23:30:00.000"), QStringLiteral("D"));
        OrdersCardScreenState &state = started();
        applySwitches(state, switches);
        QTRY_COMPARE(numbers(state.filteredOrders()), shown);
        QVERIFY(!(state.showOnlyOpen() && state.showOnlyClosed()));
        QVERIFY(!(state.isCurrentMonthSelected() && state.isPreviousMonthSelected()));
        engine::Preferences &preferences = engine::Preferences::instance();
        QCOMPARE(preferences.getBool(keys::kIsCurrentMonthSelected).value_or(false), state.isCurrentMonthSelected());
        QCOMPARE(preferences.getBool(keys::kIsPreviousMonthSelected).value_or(false), state.isPreviousMonthSelected());
        QCOMPARE(preferences.getBool(keys::kShowArchivedOrders).value_or(true), state.showArchivedOrders());

        // The stored switches come back with the next opening.
        const QList<bool> stored{state.isCurrentMonthSelected(), state.isPreviousMonthSelected(),
                                 state.showArchivedOrders()};
        OrdersCardScreenState &reopened = started();
        QCOMPARE((QList<bool>{reopened.isCurrentMonthSelected(), reopened.isPreviousMonthSelected(),
                              reopened.showArchivedOrders()}),
                 stored);
    }

    // Three letters typed within the pause run one search, for the three letters; Polish capitals fold; the user's
    // "%" and "_" match themselves; archived orders stay hidden in the results while Archived is off; clearing the
    // field shows the filter pass's list again.
    void search_waitsForThePauseAndMatchesTextAsTyped()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrder(1, 1, 1, QStringLiteral("2026-03-10T09:00:00.000"), QStringLiteral("Plakat ŻOŁTY"));
        addOrder(2, 1, 2, QStringLiteral("2026-03-09T09:00:00.000"), QStringLiteral("Rabat 50% na ulotki"));
        addOrder(3, 1, 3, QStringLiteral("2026-03-08T09:00:00.000"), QStringLiteral("plik_nowy"));
        addOrder(4, 1, 4, QStringLiteral("2026-03-07T09:00:00.000"), QStringLiteral("Plakat zielony"),
                 QStringLiteral("0, 1, 0"));
        addOrder(5, 1, 5, QStringLiteral("2026-03-06T09:00:00.000"), QStringLiteral("Wizytówki"));
        OrdersCardScreenState &state = started();
        state.setShowArchivedOrders(false);
        settle();
        QTRY_COMPARE(numbers(state.filteredOrders()), (QStringList{"1", "2", "3", "5"}));

        int searches = 0; // each search shows the loading entry once
        bool loading = false;
        connect(&state, &OrdersCardScreenState::listChanged, this, [&] {
            searches += state.isLoading() && !loading ? 1 : 0;
            loading = state.isLoading();
        });
        // Each change starts a filter pass at once; a person's half second lets it end before the search.
        const auto type = [&](const QString &text) {
            QSignalSpy passEnded(&state, &OrdersCardScreenState::listChanged);
            state.searchFieldChanged(text);
            QTRY_VERIFY(passEnded.count() > 0);
        };
        for (const QString &typed : {QStringLiteral("p"), QStringLiteral("pl"), QStringLiteral("pla")}) {
            type(typed);
            m_timers.advance(std::chrono::milliseconds(200));
        }
        QCOMPARE(searches, 0);
        m_timers.advance(std::chrono::milliseconds(300));
        QTRY_COMPARE(numbers(state.filteredOrders()), QStringList{"1"}); // the archived "Plakat zielony" stays out
        QCOMPARE(searches, 1);
        QVERIFY(!state.isLoading());

        const QList<std::pair<QString, QStringList>> cases = {{QStringLiteral("żoł"), {"1"}},
                                                              {QStringLiteral("%"), {"2"}},
                                                              {QStringLiteral("_"), {"3"}},
                                                              {QStringLiteral("5"), {"2", "5"}}};
        for (const auto &[text, expected] : cases) {
            type(text);
            m_timers.advance(std::chrono::milliseconds(500));
            QTRY_COMPARE(numbers(state.filteredOrders()), expected);
        }
        type(QString());
        m_timers.advance(std::chrono::milliseconds(500));
        QTRY_COMPARE(numbers(state.filteredOrders()), (QStringList{"1", "2", "3", "5"}));
    }

    // A search that still waits for its pause when the client changes does not come back for the new client.
    void search_pendingWhenTheClientChanges_isDropped()
    {
        addClient(1, QStringLiteral("Atelier"));
        addClient(2, QStringLiteral("Studio"));
        addOrder(1, 1, 1, QStringLiteral("2026-03-10T09:00:00.000"), QStringLiteral("Plakat"));
        addOrder(2, 2, 1, QStringLiteral("2026-03-10T09:00:00.000"), QStringLiteral("Plakat"));
        addOrder(3, 2, 2, QStringLiteral("2026-03-09T09:00:00.000"), QStringLiteral("Ulotka"));
        OrdersCardScreenState &state = started();
        state.searchFieldChanged(QStringLiteral("plak"));
        state.chooseClient(2);
        settle();
        m_timers.advance(std::chrono::milliseconds(600));
        settle();
        QCOMPARE(state.searchText(), QString());
        QTRY_COMPARE(numbers(state.filteredOrders()), (QStringList{"1", "2"}));
    }

    void navigation_data()
    {
        QTest::addColumn<int>("orderNumber");
        QTest::addColumn<bool>("showInList");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<bool>("single");
        QTest::newRow("in list, number 2") << 2 << true << QStringList{"1", "2", "3"} << "2" << false;
        QTest::newRow("in list, number 0") << 0 << true << QStringList{"1", "2", "3"} << "1" << false;
        QTest::newRow("in list, number not shown") << 77 << true << QStringList{"1", "2", "3"} << "1" << false;
        QTest::newRow("alone") << 2 << false << QStringList{"2"} << "2" << true;
        QTest::newRow("alone, missing order") << 77 << false << QStringList() << "" << true;
    }
    void navigation()
    {
        QFETCH(int, orderNumber);
        QFETCH(bool, showInList);
        QFETCH(QStringList, shown);
        QFETCH(QString, expanded);
        QFETCH(bool, single);
        addClient(1, QStringLiteral("Atelier"));
        addClient(2, QStringLiteral("Studio"));
        addOrders(1, 3);
        addOrders(2, 3, 100);
        OrdersCardScreenState &state = started();
        state.setShowOnlyClosed(true);
        settle();
        // Posted before the screen listens, carried out once when it starts listening.
        m_navigation.setRequest({2, orderNumber, showInList, false});
        state.attachNavigation();
        QVERIFY(!m_navigation.pendingRequest());
        settle();
        QCOMPARE(state.selectedClientId(), std::optional<qint64>(2));
        QCOMPARE(state.singleOrderMode(), single);
        QVERIFY(!state.showOnlyClosed());
        QTRY_COMPARE(numbers(state.filteredOrders()), shown);
        QStringList open;
        for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders()) {
            const OrderViewState::Entry *entry = state.viewState().entry(order->id());
            if (entry && entry->expanded && entry->expanded->value())
                open << order->row.value(QStringLiteral("numer_zlecenia")).toString();
        }
        QCOMPARE(open, expanded.isEmpty() ? QStringList() : QStringList{expanded});
        QCOMPARE(engine::Preferences::instance().getInt(keys::kSelectedClientId), std::optional<int>(2));

        if (single) {
            state.exitSingleOrderMode();
            settle();
            QVERIFY(!state.singleOrderMode());
            QTRY_COMPARE(numbers(state.filteredOrders()), (QStringList{"1", "2", "3"}));
            const OrderViewState::Entry *entry = state.viewState().entry(101);
            QVERIFY(!entry || !entry->expanded || !entry->expanded->value());
        }
    }

    // A filter pass still running when a request comes neither shows the list it was started for (the previous
    // client's, or the whole list over the order asked alone) nor takes the expansion that the request left.
    void filterPass_fromBeforeARequest_isDropped_data()
    {
        QTest::addColumn<int>("clientId");
        QTest::addColumn<bool>("showInList");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("another client's list") << 2 << true << QStringList{"1", "2", "3"};
        QTest::newRow("the same client's order alone") << 1 << false << QStringList{"2"};
    }
    void filterPass_fromBeforeARequest_isDropped()
    {
        QFETCH(int, clientId);
        QFETCH(bool, showInList);
        QFETCH(QStringList, shown);
        addClient(1, QStringLiteral("Atelier"));
        addClient(2, QStringLiteral("Studio"));
        addOrders(1, 3);
        addOrders(2, 3, 100); // the second client's orders are 100 to 102
        OrdersCardScreenState &state = started();
        QCoro::Task<> stale = state.filterOrders();
        m_navigation.setRequest({clientId, 2, showInList, false});
        state.attachNavigation();
        await(std::move(stale));
        settle();
        QTest::qWait(100);
        QCOMPARE(numbers(state.filteredOrders()), shown);
        const qint64 requested = clientId == 2 ? 101 : 2;
        QCOMPARE(state.filteredOrders().at(shown.indexOf(QStringLiteral("2")))->id(), requested);
        QVERIFY(state.viewState().entry(requested)->expanded->value());
    }

    // Pages read one after another, with the register changed between them (by the program's own connection and by
    // another), show what a fresh opening shows after as many pages under the same switches: the same orders in the
    // same order, each as the register holds it now, the same values on the cards, the same count and total.
    void furtherPages_showWhatAFreshOpeningShows_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<int>("pages");
        QTest::newRow("every order") << QString() << 6;
        QTest::newRow("open") << "open" << 4;
        QTest::newRow("closed") << "closed" << 2;
        QTest::newRow("archived hidden") << "-archived" << 5;
        QTest::newRow("open, archived hidden") << "open -archived" << 4;
    }
    void furtherPages_showWhatAFreshOpeningShows()
    {
        QFETCH(QString, switches);
        QFETCH(int, pages);
        addMixedRegister();
        OrdersCardScreenState &state = started();
        applySwitches(state, switches);
        for (int page = 1; page <= pages; ++page) {
            // Changes that keep every order in its place: in an order drawn already, in one of the page about to be
            // read, and further down; written alternately through the program's stores and from outside.
            const qint64 drawn = 2 + 11 * page;
            const qint64 next = 50 * page + 3;
            if (page % 2 == 1) {
                await(db().orders().updateOrderStatus(drawn, page % 4 == 1));
                await(db().orders().updateOrderNote(next, QStringLiteral("Poprawka %1").arg(page)));
                engine::Row price;
                price.insert(QStringLiteral("id"), 390);
                price.insert(QStringLiteral("total_cost"), 1000 + page);
                await(db().orders().update(price));
            } else {
                file().exec(QStringLiteral("UPDATE zlecenie SET opis_zlecenia = 'Zmienione %1', is_finish = 1 - "
                                           "is_finish, total_cost = total_cost + 5 WHERE id IN (%2, %3)")
                                .arg(page)
                                .arg(drawn)
                                .arg(next));
                file().exec(QStringLiteral("INSERT INTO sesje_pracy (zlecenie_id, czas_trwania) VALUES (%1, 45)")
                                .arg(drawn + 1));
            }
            await(state.loadOrders(true));
            settle();
        }
        QVERIFY(state.isDisplayedListCounted());
        const QStringList shown = shownOrders(state);
        const int count = state.displayedCount();
        const double total = state.totalDisplayedCost().value();

        OrdersCardScreenState &fresh = started();
        applySwitches(fresh, switches);
        for (int page = 1; page <= pages; ++page) {
            await(fresh.loadOrders(true));
            settle();
        }
        QCOMPARE(shown.size(), fresh.filteredOrders().size());
        const QStringList expected = shownOrders(fresh);
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(shown.at(i), expected.at(i));
        QCOMPARE(count, fresh.displayedCount());
        QCOMPARE(total, fresh.totalDisplayedCost().value());
    }

    // A change to the orders read already, made between two pages, moves no order past the next page's start: read to
    // their end, the pages hold every order once, and the list draws every order it counts, which the bar counts and
    // the statement lists.
    void furtherPages_afterAChangeAmongTheRead_neitherSkipNorRepeat_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("delete") << "delete";
        QTest::newRow("add") << "add";
        QTest::newRow("duplicate") << "duplicate";
        QTest::newRow("close, open only") << "close";
    }
    void furtherPages_afterAChangeAmongTheRead_neitherSkipNorRepeat()
    {
        QFETCH(QString, change);
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 250);
        OrdersCardScreenState &state = started();
        if (change == QLatin1String("close"))
            applySwitches(state, QStringLiteral("open"));
        await(state.loadOrders(true));
        settle();
        QCOMPARE(state.orders().size(), 100);
        const std::optional<QString> noDeadline;
        if (change == QLatin1String("delete")) {
            QCOMPARE(await(db().orders().markOrderDeleted(20)), 1);
            state.removeOrder(20);
        } else if (change == QLatin1String("add")) {
            await(db().orders().insertOrder(1, QStringLiteral("Anna"), QStringLiteral("Nowe"),
                                            QStringLiteral("2026-03-18T09:00:00.000"), 251, 5, QString(), noDeadline));
        } else if (change == QLatin1String("duplicate")) {
            // A copy dated as order 30, which it follows.
            await(db().orders().insertOrder(1, QStringLiteral("Anna"), QStringLiteral("Plakat 30"),
                                            QStringLiteral("2026-02-16T10:00:00.000"), 251, 30, QString(), noDeadline));
        } else {
            await(db().orders().updateOrderStatus(20, true));
            await(state.filterOrders());
        }
        for (int pages = 0; state.hasMore() && pages < 10; ++pages) {
            await(state.loadOrders(true));
            settle();
        }
        QVERIFY(!state.hasMore());

        QList<qint64> loaded;
        for (const std::shared_ptr<OrderEntry> &order : state.orders())
            loaded << order->id();
        QCOMPARE(QSet<qint64>(loaded.cbegin(), loaded.cend()).size(), loaded.size());
        const QString open = change == QLatin1String("close") ? QStringLiteral(" AND is_closed = 0") : QString();
        const int expected =
            file().scalar(QStringLiteral("SELECT COUNT(*) FROM zlecenie WHERE is_deleted = 0") + open).toInt();
        QVERIFY(state.isDisplayedListCounted());
        QCOMPARE(state.displayedCount(), expected);
        const OrderList shown = state.filteredOrders();
        QCOMPARE(shown.size(), expected);
        for (const std::shared_ptr<OrderEntry> &order : shown)
            QVERIFY2(!order->isSummary() && state.viewState().isDrawable(order->id()),
                     qPrintable(QStringLiteral("order %1 is counted but not drawn").arg(order->id())));
        QCOMPARE(await(state.displayedRows()).size(), expected);
    }

    // A further page of a register nobody wrote to meanwhile is one read of the database, the page with its count;
    // the orders shown already stay as they are, and the page's orders take their places in the counted list.
    void furtherPage_unwritten_readsAndBuildsOnlyThePage()
    {
        addMixedRegister();
        int asked = 0;
        const auto counted = [&asked] {
            ++asked;
            return DatabaseHelper::instance().database();
        };
        OrderQueries orders(counted);
        ClientStore clients(counted);
        OrdersCardScreenState state(orders, clients, engine::Preferences::instance(), &m_navigation, m_timers);
        await(state.initializeApp());
        QTRY_VERIFY(!state.isLoading() && state.isDisplayedListCounted());
        for (int page = 1; page <= 3; ++page) {
            const OrderList before = state.filteredOrders();
            QSignalSpy shown(&state, &OrdersCardScreenState::listChanged);
            asked = 0;
            await(state.loadOrders(true));
            QCOMPARE(asked, 1);
            QCOMPARE(state.orders().size(), 50 * (page + 1));
            const OrderList after = state.filteredOrders();
            QCOMPARE(after.size(), before.size());
            QVERIFY(state.isDisplayedListCounted());
            int kept = 0;
            int whole = 0;
            for (qsizetype i = 0; i < before.size(); ++i) {
                const std::shared_ptr<OrderEntry> &now = after.at(i);
                QCOMPARE(now->id(), before.at(i)->id());
                if (!before.at(i)->isSummary()) {
                    QCOMPARE(now, before.at(i));
                    ++kept;
                }
                whole += now->isSummary() ? 0 : 1;
            }
            QCOMPARE(kept, 50 * page);
            QCOMPARE(whole, 50 * (page + 1));
        }
    }

    // The view state follows the rows: a filter pass refreshes the values that come from the row in place.
    void filterPass_refreshesTheViewStateInPlace()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrder(1, 1, 1, QStringLiteral("2026-03-10T09:00:00.000"), QStringLiteral("A"));
        OrdersCardScreenState &state = started();
        OrderViewState::Entry *entry = state.viewState().entry(1);
        QVERIFY(entry && state.viewState().isDrawable(1));
        ColorNotifier *bar = entry->barColor.get();
        file().exec(
            QStringLiteral("UPDATE zlecenie SET is_closed = 1, notatka = 'Za późno (po terminie)' WHERE id = 1"));
        await(state.filterOrders());
        QCOMPARE(entry->barColor.get(), bar);
        QCOMPARE(bar->value(), QColor::fromRgba(0xFF5C6158));
        QVERIFY(!entry->open->value());
        QVERIFY(entry->noteOverdue->value());
        QCOMPARE(entry->noteController->value(), QStringLiteral("Za późno (po terminie)"));
        QVERIFY(state.viewState().takeProgrammaticNoteMark(1));
    }
};

QUORVEL_TEST_MAIN(TestOrdersCardScreenState)
#include "tst_orders_card_screen_state.moc"
