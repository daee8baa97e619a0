#include "app/data/db/database_helper.h"
#include "app/data/db/not_included_totals_schema.h"
#include "app/data/db/order_totals_schema.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/statistics_keys.h"
#include "app/data/stores/statistics_queries.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

using namespace quorvel::app;
using quorvel::engine::DatabaseError;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

const QString kSchemaQuery =
    QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");

QString readFixture(const QString &name)
{
    QFile file(QStringLiteral(QUORVEL_TESTS_DIR "/app/data/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

QStringList columnsOf(const SqliteFile &file, const QString &table)
{
    QStringList names;
    for (const QString &row : file.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        names.append(row);
    return names;
}

} // namespace

class TestDatabaseHelper : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }

    // Lets the connection go and waits until the worker has closed the file.
    void closeConnection()
    {
        auto db = await(helper().database());
        helper().dropConnection();
        await(db->close());
    }

private slots:
    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/support%1").arg(++m_counter);
        helper().resetForTests();
        helper().setDatabasePath(m_folder);
    }

    void cleanup() { closeConnection(); }

    void newFile_getsTheWholeSchema()
    {
        await(helper().database());
        QCOMPARE(await(helper().getDatabasePath()), m_folder + QStringLiteral("/Quorvel_DB.db"));
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        const QStringList objects = file().rows(
            QStringLiteral("SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' AND "
                           "name NOT LIKE 'zlecenie_fts_%' ORDER BY type, name"));
        QCOMPARE(objects, (QStringList{
                              QStringLiteral("index app_usage_daily_unique"),
                              QStringLiteral("index sesje_poprawkowe_by_order"),
                              QStringLiteral("index sesje_pracy_by_order"),
                              QStringLiteral("index zlecenie_by_accept_date"),
                              QStringLiteral("index zlecenie_by_client"),
                              QStringLiteral("index zlecenie_by_client_day"),
                              QStringLiteral("index zlecenie_by_date"),
                              QStringLiteral("index zlecenie_by_lateness"),
                              QStringLiteral("index zlecenie_by_statement"),
                              QStringLiteral("index zlecenie_day_totals_by_client"),
                              QStringLiteral("index zlecenie_deadlines"),
                              QStringLiteral("index zlecenie_odd_dates"),
                              QStringLiteral("index zlecenie_ratings"),
                              QStringLiteral("table app_usage_client_day_totals"),
                              QStringLiteral("table app_usage_daily"),
                              QStringLiteral("table app_usage_day_totals"),
                              QStringLiteral("table app_usage_order_days"),
                              QStringLiteral("table app_usage_order_totals"),
                              QStringLiteral("table klient"),
                              QStringLiteral("table osoba_zamawiajaca"),
                              QStringLiteral("table sesje_poprawkowe"),
                              QStringLiteral("table sesje_pracy"),
                              QStringLiteral("table settings"),
                              QStringLiteral("table user"),
                              QStringLiteral("table zlecenie"),
                              QStringLiteral("table zlecenie_day_totals"),
                              QStringLiteral("table zlecenie_fts"),
                              QStringLiteral("table zlecenie_not_included_totals"),
                              QStringLiteral("trigger app_usage_totals_delete"),
                              QStringLiteral("trigger app_usage_totals_grow"),
                              QStringLiteral("trigger app_usage_totals_insert"),
                              QStringLiteral("trigger app_usage_totals_move"),
                              QStringLiteral("trigger app_usage_totals_order_delete"),
                              QStringLiteral("trigger app_usage_totals_order_insert"),
                              QStringLiteral("trigger app_usage_totals_order_move"),
                              QStringLiteral("trigger zlecenie_ad"),
                              QStringLiteral("trigger zlecenie_ai"),
                              QStringLiteral("trigger zlecenie_au"),
                              QStringLiteral("trigger zlecenie_day_totals_delete"),
                              QStringLiteral("trigger zlecenie_day_totals_insert"),
                              QStringLiteral("trigger zlecenie_day_totals_update"),
                              QStringLiteral("trigger zlecenie_not_included_delete"),
                              QStringLiteral("trigger zlecenie_not_included_insert"),
                              QStringLiteral("trigger zlecenie_not_included_update"),
                          }));
        QCOMPARE(
            file().rows(QStringLiteral("SELECT key, value FROM settings ORDER BY id")),
            (QStringList{QStringLiteral("use_bridge|false"), QStringLiteral("bridge_path|"),
                         QStringLiteral("catalog_name|Orders"), QStringLiteral("open_folder_after_order_creation|true"),
                         // loading the half-hour flag at open stores its default
                         QStringLiteral("use_half_hour_pricing|true")}));
        QVERIFY(columnsOf(file(), tables::kWorkSessions).contains(QStringLiteral("planowany_czas_minuty")));
        QVERIFY(!columnsOf(file(), tables::kCorrectionSessions).contains(QStringLiteral("planowany_czas_minuty")));
    }

    void newFile_fullTextIndexFollowsOrders()
    {
        auto db = await(helper().database());
        await(
            db->rawInsert(QStringLiteral("INSERT INTO zlecenie (opis_zlecenia, notatka) VALUES ('Plakat', 'pilne')")));
        await(db->rawUpdate(QStringLiteral("UPDATE zlecenie SET opis_zlecenia = 'Ulotka' WHERE id = 1")));
        QCOMPARE(file().rows(QStringLiteral("SELECT rowid, opis_zlecenia FROM zlecenie_fts")),
                 QStringList{QStringLiteral("1|Ulotka")});
        await(db->rawUpdate(QStringLiteral("DELETE FROM zlecenie WHERE id = 1")));
        QCOMPARE(file().scalar(QStringLiteral("SELECT count(*) FROM zlecenie_fts")), QStringLiteral("0"));
    }

    void versionOneFile_upgradesKeepingItsRows()
    {
        QDir().mkpath(m_folder);
        file().exec(readFixture(QStringLiteral("schema_v1.sql")));
        await(helper().database());

        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(file().rows(QStringLiteral("SELECT opis_zlecenia, is_closed, is_deleted, is_finish, to_accept, "
                                            "total_cost, included_in_statement, notatka FROM zlecenie")),
                 QStringList{QStringLiteral("Logo|0|0|0|0|0.0|0|NULL")});
        QCOMPARE(file().rows(QStringLiteral("SELECT czas_trwania, counted, czas_trwania_sekundy FROM sesje_pracy")),
                 QStringList{QStringLiteral("90|0|0")});
        QVERIFY(columnsOf(file(), tables::kClient).contains(QStringLiteral("created_at")));
        QVERIFY(columnsOf(file(), tables::kWorkSessions).contains(QStringLiteral("planowany_czas_minuty")));
        QVERIFY(columnsOf(file(), tables::kAppUsageDaily).contains(QStringLiteral("updated_at")));
        QCOMPARE(file().rows(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'index') "
                                            "ORDER BY name")),
                 (QStringList{
                     QStringLiteral("index|app_usage_daily_unique"), QStringLiteral("trigger|app_usage_totals_delete"),
                     QStringLiteral("trigger|app_usage_totals_grow"), QStringLiteral("trigger|app_usage_totals_insert"),
                     QStringLiteral("trigger|app_usage_totals_move"),
                     QStringLiteral("trigger|app_usage_totals_order_delete"),
                     QStringLiteral("trigger|app_usage_totals_order_insert"),
                     QStringLiteral("trigger|app_usage_totals_order_move"),
                     QStringLiteral("index|sesje_poprawkowe_by_order"), QStringLiteral("index|sesje_pracy_by_order"),
                     QStringLiteral("trigger|zlecenie_ad"), QStringLiteral("trigger|zlecenie_ai"),
                     QStringLiteral("trigger|zlecenie_au"), QStringLiteral("index|zlecenie_by_accept_date"),
                     QStringLiteral("index|zlecenie_by_client"), QStringLiteral("index|zlecenie_by_client_day"),
                     QStringLiteral("index|zlecenie_by_date"), QStringLiteral("index|zlecenie_by_lateness"),
                     QStringLiteral("index|zlecenie_by_statement"),
                     QStringLiteral("index|zlecenie_day_totals_by_client"),
                     QStringLiteral("trigger|zlecenie_day_totals_delete"),
                     QStringLiteral("trigger|zlecenie_day_totals_insert"),
                     QStringLiteral("trigger|zlecenie_day_totals_update"), QStringLiteral("index|zlecenie_deadlines"),
                     QStringLiteral("trigger|zlecenie_not_included_delete"),
                     QStringLiteral("trigger|zlecenie_not_included_insert"),
                     QStringLiteral("trigger|zlecenie_not_included_update"), QStringLiteral("index|zlecenie_odd_dates"),
                     QStringLiteral("index|zlecenie_ratings")}));
        QCOMPARE(file().scalar(QStringLiteral("SELECT count(*) FROM zlecenie_fts")), QStringLiteral("0"));
    }

    // A later program's file keeps its version: written down to this one's, that program would run its own upgrade
    // again on a file that already has it.
    void newerFile_isOpenedUnchangedAndKeepsItsVersion()
    {
        closeConnection();
        file().exec(QStringLiteral("PRAGMA user_version = 10"));
        const QStringList before = file().rows(kSchemaQuery);
        await(helper().database());
        QCOMPARE(file().rows(kSchemaQuery), before);
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("10"));
    }

    void everyOpen_addsWhatTheFileLacksAndNothingElse()
    {
        closeConnection();
        file().exec(QStringLiteral("DROP TABLE sesje_pracy; CREATE TABLE sesje_pracy (id INTEGER PRIMARY KEY, "
                                   "zlecenie_id INTEGER, czas_trwania INTEGER, counted INTEGER DEFAULT 0); "
                                   "INSERT INTO sesje_pracy (zlecenie_id, czas_trwania) VALUES (1, 30);"));
        await(helper().database());
        QVERIFY(columnsOf(file(), tables::kWorkSessions).contains(QStringLiteral("planowany_czas_minuty")));
        QCOMPARE(file().rows(QStringLiteral("SELECT czas_trwania, czas_trwania_sekundy FROM sesje_pracy")),
                 QStringList{QStringLiteral("30|0")});

        const QStringList afterFirst = file().rows(kSchemaQuery);
        closeConnection();
        await(helper().database());
        QCOMPARE(file().rows(kSchemaQuery), afterFirst);
    }

    void fileWithoutQueryIndexes_gainsThemAtTheNextOpen()
    {
        const QString indexes = QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND "
                                               "name NOT LIKE 'sqlite_%' ORDER BY name");
        closeConnection();
        file().exec(QStringLiteral("DROP INDEX zlecenie_by_client; DROP INDEX sesje_pracy_by_order; "
                                   "DROP INDEX sesje_poprawkowe_by_order; DROP INDEX zlecenie_by_date; "
                                   "DROP INDEX zlecenie_by_accept_date; DROP INDEX zlecenie_odd_dates; "
                                   "DROP INDEX zlecenie_day_totals_by_client; "
                                   "DROP INDEX zlecenie_by_client_day; DROP INDEX zlecenie_by_lateness; "
                                   "DROP INDEX zlecenie_by_statement; DROP INDEX zlecenie_deadlines; "
                                   "DROP INDEX zlecenie_ratings"));
        QCOMPARE(file().rows(indexes), QStringList{QStringLiteral("app_usage_daily_unique|app_usage_daily")});

        await(helper().database());
        QCOMPARE(
            file().rows(indexes),
            (QStringList{
                QStringLiteral("app_usage_daily_unique|app_usage_daily"),
                QStringLiteral("sesje_poprawkowe_by_order|sesje_poprawkowe"),
                QStringLiteral("sesje_pracy_by_order|sesje_pracy"), QStringLiteral("zlecenie_by_accept_date|zlecenie"),
                QStringLiteral("zlecenie_by_client|zlecenie"), QStringLiteral("zlecenie_by_client_day|zlecenie"),
                QStringLiteral("zlecenie_by_date|zlecenie"), QStringLiteral("zlecenie_by_lateness|zlecenie"),
                QStringLiteral("zlecenie_by_statement|zlecenie"),
                QStringLiteral("zlecenie_day_totals_by_client|zlecenie_day_totals"),
                QStringLiteral("zlecenie_deadlines|zlecenie"), QStringLiteral("zlecenie_odd_dates|zlecenie"),
                QStringLiteral("zlecenie_ratings|zlecenie")}));
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
    }

    // A file of the version before the orders' totals, holding orders and the index of every order by its day that
    // version made, gains the totals, their triggers and the other indexes when it opens, in place, loses that index,
    // and all time is read from the totals with the figures of its orders: deleted and hidden clients' orders left
    // out, late orders, the orders not yet in a statement.
    void fileFromBeforeTheOrderTotals_gainsThemAndReadsItsFigures()
    {
        const QString statisticsObjects =
            QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('%1', '%2', '%3', '%4', '%5', "
                           "'zlecenie_by_day') ORDER BY name")
                .arg(tables::kOrderByClientDayIndex, tables::kOrderLatenessIndex, tables::kOrderInStatementIndex,
                     tables::kOrderDayTotals, tables::kOrderOddDatesIndex);
        closeConnection();
        QStringList dropTotals;
        for (const QString &name : OrderTotalsSchema::triggerNames())
            dropTotals << QStringLiteral("DROP TRIGGER ") + name;
        file().exec(dropTotals.join(QStringLiteral("; ")) + QStringLiteral(
            "; DROP INDEX zlecenie_odd_dates; DROP INDEX zlecenie_day_totals_by_client; DROP TABLE zlecenie_day_totals; "
            "DROP INDEX zlecenie_by_client_day; DROP INDEX zlecenie_by_lateness; DROP INDEX zlecenie_by_statement; "
            "CREATE INDEX zlecenie_by_day ON zlecenie (date(data_zlecenia), klient_id, is_deleted, total_cost, "
            "data_zlecenia); PRAGMA user_version = 7; "
            "INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'Atelier', 0), (2, 'Bistro', 0), (3, 'Ukryty', 1); "
            "INSERT INTO zlecenie (id, klient_id, data_zlecenia, total_cost, is_deleted, included_in_statement, "
            "to_accept_date, deadline) VALUES "
            "(1, 1, '2023-05-01T10:00:00.000', 100, 0, 0, NULL, NULL), "
            "(2, 1, '2024-01-10T10:00:00.000', 50, 0, 1, '2024-01-11T10:00:00.000', '2024-01-12T10:00:00.000'), "
            "(3, 2, '2022-02-02T10:00:00.000', 300, 0, NULL, '2022-02-10T10:00:00.000', '2022-02-05T10:00:00.000'), "
            "(4, 2, '2024-02-01T10:00:00.000', 900, 1, 0, '2024-02-10T10:00:00.000', '2024-02-05T10:00:00.000'), "
            "(5, 3, '2024-02-01T10:00:00.000', 1000, 0, 0, NULL, NULL)"));
        QCOMPARE(file().rows(statisticsObjects), QStringList{QStringLiteral("zlecenie_by_day")});

        const QVariantMap figures = await(helper().statistics().getStatistics(statistics_keys::kAllTime));
        QCOMPARE(file().rows(statisticsObjects),
                 (QStringList{tables::kOrderByClientDayIndex, tables::kOrderLatenessIndex,
                              tables::kOrderInStatementIndex, tables::kOrderDayTotals, tables::kOrderOddDatesIndex}));
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(file().rows(QStringLiteral("SELECT day, client_id, orders, costed, revenue, late FROM "
                                            "zlecenie_day_totals ORDER BY day, client_id")),
                 (QStringList{QStringLiteral("2022-02-02|2|1|1|300.0|0"), QStringLiteral("2022-02-10|2|0|0|NULL|1"),
                              QStringLiteral("2023-05-01|1|1|1|100.0|0"), QStringLiteral("2024-01-10|1|1|1|50.0|0"),
                              QStringLiteral("2024-02-01|3|1|1|1000.0|0")}));
        QCOMPARE(figures.value(statistics_keys::kNewOrders).toInt(), 3);
        QCOMPARE(figures.value(statistics_keys::kRevenueAmount).toDouble(), 450.0);
        QCOMPARE(figures.value(statistics_keys::kMostFrequentClient).toString(), QStringLiteral("Atelier"));
        QCOMPARE(figures.value(statistics_keys::kMostProfitableClient).toString(), QStringLiteral("Bistro"));
        QCOMPARE(figures.value(statistics_keys::kLateOrdersCount).toInt(), 1);
        QCOMPARE(await(helper().statistics().getNotIncludedOrdersCount()), 2);
    }

    // A file of the version before the counts of orders not in a statement, holding orders of every kind (in a
    // statement or not or with no flag, deleted or with no flag, of a hidden client, of a client whose row is gone, of
    // no client), gains the counts when it opens, in place, equal to the orders counted one by one.
    void fileFromBeforeTheNotIncludedCounts_gainsThem()
    {
        closeConnection();
        QStringList dropCounts;
        for (const QString &name : NotIncludedTotalsSchema::triggerNames())
            dropCounts << QStringLiteral("DROP TRIGGER ") + name;
        file().exec(dropCounts.join(QStringLiteral("; ")) + QStringLiteral(
            "; DROP TABLE zlecenie_not_included_totals; PRAGMA user_version = 8; "
            "INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'Atelier', 0), (2, 'Bistro', 0), (3, 'Ukryty', 1); "
            "INSERT INTO zlecenie (id, klient_id, is_deleted, included_in_statement) VALUES "
            "(1, 1, 0, 0), (2, 1, 0, NULL), (3, 1, 0, 1), (4, 1, 1, 0), (5, 1, NULL, 0), (6, 2, 0, 0), "
            "(7, 2, 0, 2), (8, 3, 0, 0), (9, 9, 0, 0), (10, NULL, 0, 0)"));
        const QString countsTable =
            QStringLiteral("SELECT name FROM sqlite_master WHERE name = '%1'").arg(tables::kNotIncludedTotals);
        QCOMPARE(file().rows(countsTable), QStringList());

        QCOMPARE(await(helper().statistics().getNotIncludedOrdersCount()), 3); // 1, 2 and 6
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(file().rows(QStringLiteral("SELECT client_id, orders FROM %1 ORDER BY client_id")
                                 .arg(tables::kNotIncludedTotals)),
                 (QStringList{QStringLiteral("1|2"), QStringLiteral("2|1"), QStringLiteral("3|1"),
                              QStringLiteral("9|1")}));
    }

    void unopenableFile_failsAndIsTriedAgain()
    {
        closeConnection();
        QVERIFY(QFile::remove(m_folder + QStringLiteral("/Quorvel_DB.db")));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/Quorvel_DB.db")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(helper().database()));
        QVERIFY(QDir(m_folder + QStringLiteral("/Quorvel_DB.db")).removeRecursively());
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Orders")));
    }

    void stores_workOnTheHelpersConnection()
    {
        DatabaseHelper &db = helper();
        QVERIFY(await(db.clients().insertClient(QStringLiteral("Atelier Zięba"), QString(), QString())));
        const qint64 clientId = file().scalar(QStringLiteral("SELECT id FROM klient")).toLongLong();
        await(db.clients().upsertOrderer(QStringLiteral("Kowalska"), clientId));
        const int number = await(db.orders().getNextOrderNumber(clientId));
        QCOMPARE(number, 1);
        const qint64 orderId = await(db.orders().insertOrder(
            clientId, QStringLiteral("Kowalska"), QStringLiteral("Plakat"), QStringLiteral("2026-12-14T10:00:00.000"),
            number, 100.0, QStringLiteral("/orders/x"), std::nullopt));
        await(db.sessions().insertSession(int(orderId), QStringLiteral("2026-12-14T11:00:00.000"),
                                          QStringLiteral("Poprawki"), QStringLiteral("fixed_price"), std::nullopt,
                                          250.0));
        await(db.sessions().updateTotalCost(int(orderId)));
        await(db.sessions().updateTotalCost(int(orderId)));
        QCOMPARE(file().scalar(QStringLiteral("SELECT total_cost FROM zlecenie")), QStringLiteral("350.0"));
    }

    // A caller from before a drop and one from after it wait for the same opening file (one instance per file). The
    // older caller must not close the instance the newer one goes on with: both end with an open connection.
    void drop_whileTheFileOpensLeavesEveryCallerAnOpenConnection()
    {
        closeConnection();
        auto older = helper().database();
        helper().dropConnection();
        auto newer = helper().database();
        const std::shared_ptr<quorvel::engine::Database> olderConnection = await(std::move(older));
        const std::shared_ptr<quorvel::engine::Database> newerConnection = await(std::move(newer));
        QVERIFY(olderConnection->isOpen());
        QCOMPARE(olderConnection, newerConnection);
        QCOMPARE(await(helper().database()), newerConnection);
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Orders")));
    }

    void setDatabasePath_opensTheFileOfTheNewFolder()
    {
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Zlecenia")));
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Zlecenia")));

        const QString first = m_folder;
        m_folder = QDir::tempPath() + QStringLiteral("/support%1").arg(++m_counter);
        helper().setDatabasePath(m_folder);
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Orders")));
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/Quorvel_DB.db")));

        helper().setDatabasePath(first);
        m_folder = first;
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Zlecenia")));
    }
};

QUORVEL_TEST_MAIN(TestDatabaseHelper)
#include "tst_database_helper.moc"
