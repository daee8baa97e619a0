#include "app/data/db/database_helper.h"
#include "app/data/stores/order_store.h"
#include "engine/db/database_error.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {
QCoro::Task<std::shared_ptr<engine::Database>> helperDatabase()
{
    return DatabaseHelper::instance().database();
}
} // namespace

class TestOrderStore : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123))};
    std::unique_ptr<OrderStore> m_store;

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    QString column(qint64 id, const QString &name) const
    {
        return file().scalar(QStringLiteral("SELECT %1 FROM zlecenie WHERE id = %2").arg(name).arg(id));
    }
    qint64 addOrder(qint64 clientId = 1, const QString &folder = QString(),
                    const std::optional<QString> &deadline = std::nullopt)
    {
        const int number = await(m_store->getNextOrderNumber(clientId));
        return await(m_store->insertOrder(clientId, QStringLiteral("Ewa"), QStringLiteral("Ulotka"),
                                          QStringLiteral("2024-03-01T10:00:00.000"), number, 250.0, folder, deadline));
    }

private slots:
    void initTestCase() { engine::Clock::setInstance(&m_clock); }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/orders%1").arg(++m_counter);
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(m_folder);
        await(DatabaseHelper::instance().database());
        m_store = std::make_unique<OrderStore>(helperDatabase);
    }

    void newOrder_hasItsDefaults()
    {
        const qint64 id = addOrder(1, QStringLiteral("/w"), QStringLiteral("2024-04-01T12:00:00.000"));
        QCOMPARE(
            file().rows(
                QStringLiteral("SELECT klient_id, nazwisko_osoby_zamawiajacej, opis_zlecenia, data_zlecenia, cena, "
                               "ilosc_sesji_poprawkowych, ocena_zlecenia, numer_zlecenia, sciezka_katalogu, deadline, "
                               "last_deadline, notatka, is_closed, is_deleted, is_finish, to_accept, total_cost, "
                               "included_in_statement, to_accept_date FROM zlecenie WHERE id = %1")
                    .arg(id)),
            QStringList{QStringLiteral("1|Ewa|Ulotka|2024-03-01T10:00:00.000|NULL|0|5|1|/w|"
                                       "2024-04-01T12:00:00.000|NULL|NULL|0|0|0|0|250.0|0|NULL")});
        QCOMPARE(column(addOrder(2), QStringLiteral("deadline")), QStringLiteral("NULL"));
    }

    void numbering_countsDeletedOrdersAndNeverReusesANumber()
    {
        QCOMPARE(await(m_store->getNextOrderNumber(1)), 1);
        addOrder();
        const qint64 second = addOrder();
        addOrder();
        addOrder(2);
        QCOMPARE(await(m_store->markOrderDeleted(second)), 1);
        QCOMPARE(await(m_store->getNextOrderNumber(1)), 4);
        QCOMPARE(column(addOrder(), QStringLiteral("numer_zlecenia")), QStringLiteral("4"));
        QCOMPARE(column(second, QStringLiteral("is_deleted")), QStringLiteral("1"));
        QCOMPARE(await(m_store->markOrderDeleted(99)), 0);
    }

    void singleColumnUpdates_writeOnlyTheirOrder()
    {
        const qint64 id = addOrder();
        const qint64 other = addOrder();
        await(m_store->updateOrderNote(id, QStringLiteral("zadzwonić")));
        await(m_store->updateOrderStatus(id, true));
        await(m_store->updateOrderRating(id, 2));
        await(m_store->updateOrderDeadline(id, QStringLiteral("2024-05-01T09:00:00.000")));
        await(m_store->markOrdersIncludedInStatement({id, other}));
        await(m_store->updateOrderStatementInclusion(other));
        const QString columns =
            QStringLiteral("notatka, is_closed, ocena_zlecenia, deadline, last_deadline, included_in_statement");
        QCOMPARE(file().rows(QStringLiteral("SELECT %1 FROM zlecenie ORDER BY id").arg(columns)),
                 (QStringList{QStringLiteral("zadzwonić|1|2|2024-05-01T09:00:00.000|2024-05-01T09:00:00.000|1"),
                              QStringLiteral("NULL|0|5|NULL|NULL|0")}));

        await(m_store->updateOrderStatus(id, false));
        QCOMPARE(column(id, QStringLiteral("is_closed")), QStringLiteral("0"));
    }

    void toAccept_stampsTheTimeAndKeepsItWhenTakenBack()
    {
        const qint64 id = addOrder();
        await(m_store->updateToAcceptStatus(id, true));
        QCOMPARE(column(id, QStringLiteral("to_accept || ' ' || to_accept_date")),
                 QStringLiteral("1 2024-03-05T14:07:09.123"));
        m_clock.m_now = m_clock.m_now.addDays(1);
        await(m_store->updateToAcceptStatus(id, false));
        QCOMPARE(column(id, QStringLiteral("to_accept || ' ' || to_accept_date")),
                 QStringLiteral("0 2024-03-05T14:07:09.123"));
    }

    void markOrdersIncludedInStatement_withNoIdsLeavesTheDatabaseAlone()
    {
        int requests = 0;
        OrderStore store([&requests] {
            ++requests;
            return DatabaseHelper::instance().database();
        });
        await(store.markOrdersIncludedInStatement({}));
        QCOMPARE(requests, 0);
    }

    void update_writesTheRowsColumns()
    {
        const qint64 id = addOrder();
        engine::Row row{{QStringLiteral("id"), id},
                        {QStringLiteral("total_cost"), 99.5},
                        {QStringLiteral("opis_zlecenia"), QStringLiteral("x'); DROP TABLE klient; --")}};
        QCOMPARE(await(m_store->update(row)), 1);
        QCOMPARE(column(id, QStringLiteral("total_cost || '|' || opis_zlecenia")),
                 QStringLiteral("99.5|x'); DROP TABLE klient; --"));
        row.insert(QStringLiteral("id"), 99);
        QCOMPARE(await(m_store->update(row)), 0);
    }

    void deadlineToNull_keepsThePreviousDeadline_data()
    {
        QTest::addColumn<QString>("deadline"); // null: NULL
        QTest::addColumn<QString>("lastDeadline");
        QTest::addColumn<QString>("given"); // null: not given
        QTest::addColumn<QString>("expectedLast");
        QTest::newRow("current deadline") << "2024-06-01"
                                          << "2024-05-01" << QString() << "2024-06-01";
        QTest::newRow("already cleared") << QString() << "2024-05-01" << QString() << "2024-05-01";
        QTest::newRow("never set") << QString() << QString() << QString() << "NULL";
        QTest::newRow("given") << "2024-06-01" << QString() << "2024-07-01"
                               << "2024-07-01";
    }

    void deadlineToNull_keepsThePreviousDeadline()
    {
        QFETCH(QString, deadline);
        QFETCH(QString, lastDeadline);
        QFETCH(QString, given);
        QFETCH(QString, expectedLast);
        const qint64 id = addOrder();
        const auto sqlText = [](const QString &v) { return v.isNull() ? QStringLiteral("NULL") : "'" + v + "'"; };
        file().exec(QStringLiteral("UPDATE zlecenie SET deadline = %1, last_deadline = %2")
                        .arg(sqlText(deadline), sqlText(lastDeadline)));

        await(m_store->updateDeadlineToNull(id, given.isNull() ? std::nullopt : std::optional(given)));
        QCOMPARE(column(id, QStringLiteral("deadline")), QStringLiteral("NULL"));
        QCOMPARE(column(id, QStringLiteral("last_deadline")), expectedLast);
    }

    void deadlineToNull_passesADatabaseFailureOn()
    {
        const qint64 id = addOrder(1, QString(), QStringLiteral("2024-06-01"));
        file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(m_store->updateDeadlineToNull(id)));
    }

    // A bulk change touches the client's live orders of the period only, counts every one that matched and, when
    // closing, clears the deadline of every closed order of the period.
    void bulkStatus_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("after"); // is_closed|deadline per order, by id
        QTest::newRow("close December") << true << 3
                                        << QStringList{"1|NULL",       "1|NULL",       "1|NULL",       "0|2025-01-20",
                                                       "0|2024-12-09", "1|2024-12-10", "1|2024-12-11", "0|2024-12-12"};
        QTest::newRow("open December") << false << 3
                                       << QStringList{"0|2024-12-05", "0|NULL",       "0|2024-12-07", "0|2025-01-20",
                                                      "0|2024-12-09", "1|2024-12-10", "1|2024-12-11", "0|2024-12-12"};
    }
    void bulkStatus()
    {
        QFETCH(bool, close);
        QFETCH(int, count);
        QFETCH(QStringList, after);
        // 1-3: December 2024 (the last one at its very last moment, the second already closed without a deadline, the
        // third already closed); 4: January; 5: November's last day; 6: deleted; 7: archived; 8: another client.
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, data_zlecenia, is_closed, is_deleted, is_finish, deadline) VALUES "
            "(1, 1, '2024-12-01T00:00:00.000', 0, 0, 0, '2024-12-05'), "
            "(2, 1, '2024-12-15T10:00:00.000', 1, 0, 0, NULL), "
            "(3, 1, '2024-12-31T23:59:59.999', 1, 0, 0, '2024-12-07'), "
            "(4, 1, '2025-01-01T00:00:00.000', 0, 0, 0, '2025-01-20'), "
            "(5, 1, '2024-11-30T23:59:59.999', 0, 0, 0, '2024-12-09'), "
            "(6, 1, '2024-12-10T10:00:00.000', 1, 1, 0, '2024-12-10'), "
            "(7, 1, '2024-12-11T10:00:00.000', 1, 0, 1, '2024-12-11'), "
            "(8, 2, '2024-12-12T10:00:00.000', 0, 0, 0, '2024-12-12')"));
        QCOMPARE(await(m_store->bulkUpdateOrderStatus(1, QStringLiteral("2024-12-01T00:00:00.000"),
                                                      QStringLiteral("2024-12-31T23:59:59.999"), close)),
                 count);
        QCOMPARE(file().rows(QStringLiteral("SELECT is_closed, deadline FROM zlecenie ORDER BY id")), after);
    }

    // The two updates of a closing go together: a failing second one leaves the first undone.
    void bulkStatus_isOneTransaction()
    {
        file().exec(
            QStringLiteral("INSERT INTO zlecenie (id, klient_id, data_zlecenia, is_closed, is_deleted, is_finish, "
                           "deadline) VALUES (1, 1, '2024-12-03T10:00:00.000', 0, 0, 0, '2024-12-05')"));
        file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF deadline ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(m_store->bulkUpdateOrderStatus(
                                                            1, QStringLiteral("2024-12-01T00:00:00.000"),
                                                            QStringLiteral("2024-12-31T23:59:59.999"), true)));
        QCOMPARE(file().rows(QStringLiteral("SELECT is_closed, deadline FROM zlecenie")), QStringList{"0|2024-12-05"});
    }

    void directoryMetadata_joinsTheClient()
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
        const qint64 id = addOrder(1, QStringLiteral("/w"));
        const qint64 orphan = addOrder(2);
        const std::optional<engine::Row> metadata = await(m_store->getOrderDirectoryMetadata(id));
        QVERIFY(metadata);
        QCOMPARE(metadata->keys(),
                 (QStringList{"data_zlecenia", "id", "klient_id", "klient_nazwa", "nazwisko_osoby_zamawiajacej",
                              "numer_zlecenia", "opis_zlecenia", "sciezka_katalogu"}));
        QCOMPARE(metadata->value(QStringLiteral("klient_nazwa")).toString(), QStringLiteral("Acme"));
        QCOMPARE(metadata->value(QStringLiteral("id")).toLongLong(), id);
        QCOMPARE(await(m_store->getOrderDirectoryMetadata(orphan)), std::nullopt);
    }
};

QUORVEL_TEST_MAIN(TestOrderStore)
#include "tst_order_store.moc"
