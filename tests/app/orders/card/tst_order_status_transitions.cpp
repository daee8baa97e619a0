#include "app/data/db/database_helper.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;

class TestOrderStatusTransitions : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualTimerSource m_timers;

    SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }

private slots:
    void init()
    {
        m_database.open(QStringLiteral("status"));
        engine::Preferences::instance().clear();
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
    }

    void toggleOpen_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, to_accept, deadline
        QTest::addColumn<bool>("refuseWrite");
        QTest::addColumn<QString>("stored"); // is_closed|deadline|last_deadline after the change
        QTest::addColumn<bool>("openShown");
        QTest::addColumn<QColor>("bar");
        const QColor primary = QColor::fromRgba(0xFF60827D);
        QTest::newRow("close with a past deadline")
            << "0, 0, '2026-03-01T12:00:00.000'" << false << "1|NULL|2026-03-01T12:00:00.000" << false
            << QColor::fromRgba(0xFF5C6158);
        QTest::newRow("close without a deadline")
            << "0, 0, NULL" << false << "1|NULL|NULL" << false << QColor::fromRgba(0xFF5C6158);
        QTest::newRow("reopen") << "1, 0, NULL" << false << "0|NULL|NULL" << true << primary;
        QTest::newRow("reopen, sent for approval")
            << "1, 1, NULL" << false << "0|NULL|NULL" << true << QColor::fromRgba(0xFF1E598A);
        QTest::newRow("a refused write is taken back")
            << "0, 0, '2026-03-01T12:00:00.000'" << true << "0|2026-03-01T12:00:00.000|NULL" << true
            << QColor::fromRgba(0xFFAE180D);
    }
    void toggleOpen()
    {
        QFETCH(QString, flags);
        QFETCH(bool, refuseWrite);
        QFETCH(QString, stored);
        QFETCH(bool, openShown);
        QFETCH(QColor, bar);
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_closed, "
                                   "to_accept, deadline) VALUES (5, 1, 1, '2026-02-20T10:00:00.000', %1)")
                        .arg(flags));
        if (refuseWrite)
            file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF is_closed ON zlecenie "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        OrderViewState viewState([] { return QColor::fromRgba(0xFF60827D); });
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        viewState.initialize(*state.filteredOrders().first());
        OrderStatusTransitions transitions(db().orders(), db().orderQueries(), viewState, nullptr);
        QSignalSpy failed(&transitions, &OrderStatusTransitions::failed);
        const bool open = viewState.entry(5)->open->value();
        await(transitions.toggleOpen(5, open));
        QCOMPARE(file().rows(QStringLiteral("SELECT is_closed, deadline, last_deadline FROM zlecenie WHERE id = 5")),
                 QStringList{stored});
        QCOMPARE(viewState.entry(5)->open->value(), openShown);
        QCOMPARE(viewState.entry(5)->barColor->value(), bar);
        QCOMPARE(failed.count(), refuseWrite ? 1 : 0);
    }

    // An archived order does not change.
    void toggleOpen_archived_doesNothing()
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_finish) "
                                   "VALUES (5, 1, 1, '2026-02-20T10:00:00.000', 1)"));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        OrderStatusTransitions transitions(db().orders(), db().orderQueries(), state.viewState(), nullptr);
        await(transitions.toggleOpen(5, true));
        QCOMPARE(file().rows(QStringLiteral("SELECT is_closed FROM zlecenie WHERE id = 5")), QStringList{"0"});
        QVERIFY(state.viewState().entry(5)->open->value());
    }
};

QUORVEL_TEST_MAIN(TestOrderStatusTransitions)
#include "tst_order_status_transitions.moc"
