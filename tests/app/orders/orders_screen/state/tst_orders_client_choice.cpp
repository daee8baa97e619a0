#include "app/data/db/database_helper.h"
#include "app/orders/orders_screen/state/orders_client_choice.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/orders_state_fixtures.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::clientRows;

class TestOrdersClientChoice : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;

    engine::Preferences &preferences() { return engine::Preferences::instance(); }

private slots:
    void init()
    {
        m_database.open(QStringLiteral("clients"));
        preferences().clear();
    }

    // The stored client when it is visible, else the first visible one.
    void chosenClient_data()
    {
        QTest::addColumn<QList<qint64>>("visible");
        QTest::addColumn<int>("stored");      // 0: none stored
        QTest::addColumn<qint64>("expected"); // 0: none
        QTest::newRow("no clients") << QList<qint64>{} << 2 << qint64(0);
        QTest::newRow("none stored") << QList<qint64>{2, 3} << 0 << qint64(2);
        QTest::newRow("stored, visible") << QList<qint64>{2, 3} << 3 << qint64(3);
        QTest::newRow("stored, hidden") << QList<qint64>{2, 3} << 1 << qint64(2);
    }
    void chosenClient()
    {
        QFETCH(QList<qint64>, visible);
        QFETCH(int, stored);
        QFETCH(qint64, expected);
        const std::optional<qint64> wanted = expected ? std::optional<qint64>(expected) : std::nullopt;
        QCOMPARE(
            OrdersClientChoice::chosenClient(clientRows(visible), stored ? std::optional<int>(stored) : std::nullopt),
            wanted);

        // The same through the preferences.
        OrdersClientChoice clients(DatabaseHelper::instance().clients(), preferences());
        clients.storeClientId(stored ? std::optional<qint64>(stored) : std::nullopt);
        QCOMPARE(clients.storedClientId(), stored ? std::optional<int>(stored) : std::nullopt);
        clients.takeClients(clientRows(visible));
        clients.chooseStoredClient();
        QCOMPARE(clients.selectedClientId(), wanted);
    }

    // Clients read choose the first of them only while none is chosen.
    void takeClients_choosesTheFirstOnlyWhenNoneIs()
    {
        OrdersClientChoice clients(DatabaseHelper::instance().clients(), preferences());
        clients.takeClients({});
        QCOMPARE(clients.selectedClientId(), std::nullopt);
        clients.takeClients(clientRows({4, 5}));
        QCOMPARE(clients.selectedClientId(), std::optional<qint64>(4));
        clients.select(5);
        clients.takeClients(clientRows({4, 6}));
        QCOMPARE(clients.selectedClientId(), std::optional<qint64>(5));
        QCOMPARE(clients.clients().size(), 2);
    }

    // A rating is looked up once; a failed one says so. A client that leaves the visible ones is forgotten, and asked
    // again, it is looked up anew.
    void rating_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("rated") << false;
        QTest::newRow("failing") << true;
    }
    void rating()
    {
        QFETCH(bool, failing);
        const std::optional<double> expected = failing ? std::nullopt : std::optional<double>(4.5);
        quorvel::tests::SqliteFile file = m_database.file();
        file.exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'Atelier', 0)"));
        file.exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, ocena_zlecenia) VALUES "
                                 "(1, 1, 1, 4), (2, 1, 2, 5)"));
        if (failing)
            file.exec(QStringLiteral("ALTER TABLE zlecenie RENAME TO zlecenie_gone"));
        OrdersClientChoice clients(DatabaseHelper::instance().clients(), preferences());
        clients.takeClients(clientRows({1}));
        QSignalSpy changed(&clients, &OrdersClientChoice::ratingChanged);
        QCOMPARE(clients.clientRating(1), std::nullopt);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(clients.clientRating(1), expected);
        QCOMPARE(clients.clientRatingFailed(1), failing);
        QTest::qWait(30);
        QCOMPARE(changed.count(), 1);

        clients.takeClients(clientRows({2}));
        QVERIFY(!clients.clientRatingFailed(1));
        QCOMPARE(clients.clientRating(1), std::nullopt);
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(clients.clientRating(1), expected);

        // Looked up again on demand, from the register as it is now. (An answer may come at once: a fast worker
        // settles the lookup before it is awaited, so only the new value is waited for.)
        if (failing)
            file.exec(QStringLiteral("ALTER TABLE zlecenie_gone RENAME TO zlecenie"));
        else
            file.exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, ocena_zlecenia) VALUES "
                                     "(3, 1, 3, 3)"));
        const std::optional<double> refreshed = failing ? 4.5 : 4.0;
        const int before = int(changed.count());
        clients.refreshClientAverageRating(1);
        QVERIFY(changed.count() > before);
        QTRY_VERIFY(clients.clientRating(1) == refreshed && !clients.clientRatingFailed(1));
    }
};

QUORVEL_TEST_MAIN(TestOrdersClientChoice)
#include "tst_orders_client_choice.moc"
