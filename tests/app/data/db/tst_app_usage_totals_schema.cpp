#include "app/data/db/database_helper.h"
#include "app/data/db/database_schema.h"
#include "app/data/stores/app_usage_store.h"
#include "engine/db/sql_executor.h"
#include "engine/db/sqlite_reader.h"
#include "tests/support/app_usage_register.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTest>

#include <sqlite3.h>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::AppUsageRegister;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

const QString kTotalsObjects =
    QStringLiteral("SELECT type || ' ' || name FROM sqlite_master WHERE name LIKE 'app_usage_%' ORDER BY type, name");

const QStringList kEveryTotalsObject{
    QStringLiteral("index app_usage_daily_unique"),
    QStringLiteral("table app_usage_client_day_totals"),
    QStringLiteral("table app_usage_daily"),
    QStringLiteral("table app_usage_day_totals"),
    QStringLiteral("table app_usage_order_days"),
    QStringLiteral("table app_usage_order_totals"),
    QStringLiteral("trigger app_usage_totals_delete"),
    QStringLiteral("trigger app_usage_totals_grow"),
    QStringLiteral("trigger app_usage_totals_insert"),
    QStringLiteral("trigger app_usage_totals_move"),
    QStringLiteral("trigger app_usage_totals_order_delete"),
    QStringLiteral("trigger app_usage_totals_order_insert"),
    QStringLiteral("trigger app_usage_totals_order_move"),
};

// "day|app|order|seconds|updated_at"
QList<AppUsageDelta> deltas(const QStringList &lines)
{
    QList<AppUsageDelta> parsed;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        parsed.append(AppUsageDelta{f[0], f[1], f[2].toLongLong(), f[3].toLongLong(), f[4]});
    }
    return parsed;
}

} // namespace

class TestAppUsageTotalsSchema : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<DatabaseHelper> m_helper;

    SqliteFile file() const { return SqliteFile(m_helper->databaseFilePath()); }
    AppUsageStore &store() { return m_helper->appUsage(); }

    // The file as a build before the totals left it: the current layout without them, marked version 6, holding the
    // register's rows.
    void writePreviousVersion(const SqliteFile &target)
    {
        target.exec(quorvel::tests::kDropAppUsageTotals + QStringLiteral("PRAGMA user_version = 6;"));
        AppUsageRegister::write(target);
    }

    // The totals equal the rows, and every reading of the page the plain query's answer.
    void checkTotalsAndReadings()
    {
        QCOMPARE(AppUsageRegister::storedTotals(file()), AppUsageRegister::groupedTotals(file()));
        QCOMPARE(AppUsageRegister::firstDifference(store(), file(), AppUsageRegister::readings()), QString());
    }

private slots:
    void init()
    {
        m_helper = std::make_unique<DatabaseHelper>();
        m_helper->setDatabasePath(QDir::tempPath() + QStringLiteral("/totals%1").arg(++m_counter));
    }

    void cleanup() { await(m_helper->closeConnection()); }

    // Whoever writes the usage rows or the orders (the sampler through the store, or any statement), the totals follow.
    void totals_followEveryChange_data()
    {
        QTest::addColumn<QStringList>("sampled"); // upserted through the store first
        QTest::addColumn<QString>("script");      // then run on the file

        const QStringList none;
        QTest::newRow("the register as written") << none << QString();
        QTest::newRow("sampler: more seconds, a later, an earlier and a first update time, new rows")
            << QStringList{QStringLiteral("2024-02-29|Figma|7|5|2024-03-02T08:00:00.000"),
                           QStringLiteral("2024-02-29|figma|8|7|2024-02-29T01:00:00.000"),
                           QStringLiteral("2024-02-28|Photoshop|7|3|2024-02-28T09:00:00.000"),
                           QStringLiteral("2025-03-31|New app|9|0|2025-03-31T10:00:00.000"),
                           QStringLiteral("2025-04-01|Figma|-1|60|2025-04-01T10:00:00.000"),
                           QStringLiteral("2025-04-01|Figma|500|60|2025-04-01T10:00:00.000")}
            << QString();
        QTest::newRow("order given to another client")
            << none << QStringLiteral("UPDATE zlecenie SET klient_id = 2 WHERE id = 7");
        QTest::newRow("order left without a client")
            << none << QStringLiteral("UPDATE zlecenie SET klient_id = NULL WHERE id = 8");
        QTest::newRow("order without a client given one")
            << none << QStringLiteral("UPDATE zlecenie SET klient_id = 3 WHERE id = 10");
        QTest::newRow("order rewritten with its own client")
            << none << QStringLiteral("UPDATE zlecenie SET opis_zlecenia = 'Logo', klient_id = klient_id");
        QTest::newRow("order deleted") << none << QStringLiteral("DELETE FROM zlecenie WHERE id = 9");
        QTest::newRow("order made with the id of usage booked earlier")
            << none << QStringLiteral("INSERT INTO zlecenie (id, klient_id) VALUES (500, 1)");
        QTest::newRow("order's id changed to one with usage of its own")
            << none << QStringLiteral("UPDATE zlecenie SET id = 500 WHERE id = 7");
        QTest::newRow("every order deleted") << none << QStringLiteral("DELETE FROM zlecenie");
        QTest::newRow("rows holding the latest times deleted")
            << none << QStringLiteral("DELETE FROM app_usage_daily WHERE updated_at LIKE '%T00:00:30.000'");
        QTest::newRow("a day's rows deleted")
            << none << QStringLiteral("DELETE FROM app_usage_daily WHERE date = '2024-02-29'");
        QTest::newRow("rows moved to another day, application and order")
            << none
            << QStringLiteral("UPDATE app_usage_daily SET date = '2025-01-02', app_name = 'Moved ' || id, order_id = 9 "
                              "WHERE order_id = 7 AND date = '2024-02-29'; "
                              "UPDATE app_usage_daily SET order_id = 11 WHERE order_id = 500");
        QTest::newRow("update times set back") << none
                                               << QStringLiteral("UPDATE app_usage_daily SET updated_at = "
                                                                 "'2020-01-01T00:00:00.000' WHERE order_id = 8");
        QTest::newRow("update times cleared")
            << none << QStringLiteral("UPDATE app_usage_daily SET updated_at = NULL WHERE app_name = 'Figma'");
        QTest::newRow("seconds rewritten")
            << none
            << QStringLiteral("UPDATE app_usage_daily SET seconds = seconds * 2 + 1 WHERE date >= '2025-01-01'");
        QTest::newRow("every row deleted") << none << QStringLiteral("DELETE FROM app_usage_daily");
    }

    void totals_followEveryChange()
    {
        QFETCH(QStringList, sampled);
        QFETCH(QString, script);

        await(m_helper->database());
        AppUsageRegister::write(file());
        await(store().upsertAppUsageDeltas(deltas(sampled)));
        if (!script.isEmpty())
            file().exec(script);
        checkTotalsAndReadings();
    }

    // A file whose totals are missing or may have drifted gets them built from its rows when it opens.
    void open_buildsTotalsFromTheRows_data()
    {
        QTest::addColumn<QString>("damage");  // run on the closed file, after the register's rows are in
        QTest::addColumn<bool>("rowsBefore"); // the register's rows written before `damage`

        QTest::newRow("file of the previous version")
            << quorvel::tests::kDropAppUsageTotals + QStringLiteral("PRAGMA user_version = 6;") << false;
        QTest::newRow("totals drifted while a build before them had the file")
            << QStringLiteral("UPDATE app_usage_day_totals SET seconds = 0; DELETE FROM app_usage_order_days; "
                              "DELETE FROM app_usage_client_day_totals WHERE client_id = 2; PRAGMA user_version = 6;")
            << true;
        QTest::newRow("current file without one trigger, rows written meanwhile")
            << QStringLiteral("DROP TRIGGER app_usage_totals_insert;") << false;
        QTest::newRow("current file without one table")
            << QStringLiteral("DROP TABLE app_usage_client_day_totals;") << true;
    }

    void open_buildsTotalsFromTheRows()
    {
        QFETCH(QString, damage);
        QFETCH(bool, rowsBefore);

        await(m_helper->database());
        await(m_helper->closeConnection());
        if (rowsBefore)
            AppUsageRegister::write(file());
        file().exec(damage);
        if (!rowsBefore)
            AppUsageRegister::write(file());
        QVERIFY(file().rows(kTotalsObjects) != kEveryTotalsObject ||
                AppUsageRegister::storedTotals(file()) != AppUsageRegister::groupedTotals(file()));

        await(m_helper->database());
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(file().rows(kTotalsObjects), kEveryTotalsObject);
        checkTotalsAndReadings();
    }

    // The upgrade tells how far it has come as it goes (from the database's thread, heard on this one): once as it
    // begins and after each step, each totals table filled being a step of its own; then that it has ended. A file
    // of the current version is opened without a word.
    void upgrade_reportsItsSteps_data()
    {
        QTest::addColumn<QString>("script"); // run on the closed file of the current version
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("version 6: the four usage totals, then the orders' totals and counts")
            << quorvel::tests::kDropAppUsageTotals + QStringLiteral("PRAGMA user_version = 6;")
            << QStringList{"0/6", "1/6", "2/6", "3/6", "4/6", "5/6", "6/6", "ended"};
        QTest::newRow("version 7: the orders' totals and counts")
            << QStringLiteral("PRAGMA user_version = 7;") << QStringList{"0/2", "1/2", "2/2", "ended"};
        QTest::newRow("version 8: the orders' counts")
            << QStringLiteral("PRAGMA user_version = 8;") << QStringList{"0/1", "1/1", "ended"};
        QTest::newRow("current version") << QString() << QStringList();
    }

    void upgrade_reportsItsSteps()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);

        await(m_helper->database());
        await(m_helper->closeConnection());
        if (!script.isEmpty())
            file().exec(script);
        AppUsageRegister::write(file());
        QStringList heard;
        SchemaUpgradeProgress &progress = m_helper->upgradeProgress();
        connect(&progress, &SchemaUpgradeProgress::advanced, this,
                [&heard](int done, int total) { heard.append(QStringLiteral("%1/%2").arg(done).arg(total)); });
        connect(&progress, &SchemaUpgradeProgress::ended, this, [&heard] { heard.append(QStringLiteral("ended")); });

        await(m_helper->database());
        QTRY_COMPARE(heard, expected);
        QVERIFY(!progress.running());
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        checkTotalsAndReadings();
        disconnect(&progress, nullptr, this, nullptr);
    }

    // The upgrade from version 6 builds each totals table with one grouped statement over the usage rows, as a
    // plain fill does, and counts no row through a trigger or a statement of its own: as many statements run on a
    // file with thousands more rows as on a small one.
    void upgrade_runsAsManyStatementsWhateverTheRows()
    {
        QList<int> statements;
        for (const int extraRows : {0, 3000}) {
            await(m_helper->database());
            await(m_helper->closeConnection());
            writePreviousVersion(file());
            file().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO app_usage_daily (date, app_name, order_id, seconds) "
                                       "SELECT '2023-05-01', 'App ' || (i % 40), i, i FROM n")
                            .arg(extraRows));

            int run = 0;
            {
                QSqlDatabase connection =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("counted%1").arg(extraRows));
                connection.setDatabaseName(file().path());
                QVERIFY(connection.open());
                sqlite3_trace_v2(
                    engine::SqliteReader::handleOf(connection), SQLITE_TRACE_STMT,
                    [](unsigned, void *count, void *, void *) {
                        ++*static_cast<int *>(count);
                        return 0;
                    },
                    &run);
                engine::SqlExecutor db(connection);
                db.execute(QStringLiteral("BEGIN"));
                DatabaseSchema::upgrade(db, 6, {});
                db.execute(QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("counted%1").arg(extraRows));
            QCOMPARE(AppUsageRegister::storedTotals(file()), AppUsageRegister::groupedTotals(file()));
            statements.append(run);
            init();
        }
        QCOMPARE(statements.at(1), statements.at(0));
    }

    // A whole file is opened as it is: the totals are not built again at every start.
    void open_leavesWholeTotalsAsTheyAre()
    {
        await(m_helper->database());
        AppUsageRegister::write(file());
        await(m_helper->closeConnection());
        file().exec(QStringLiteral("UPDATE app_usage_order_totals SET seconds = -1 WHERE order_id = 7"));
        const QStringList stored = AppUsageRegister::storedTotals(file());

        await(m_helper->database());
        QCOMPARE(AppUsageRegister::storedTotals(file()), stored);
    }

    // An imported file of the previous version is upgraded like the application's own.
    void import_previousVersionFile()
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/totals-import%1").arg(m_counter);
        DatabaseHelper other;
        other.setDatabasePath(folder);
        await(other.database());
        await(other.closeConnection());
        writePreviousVersion(SqliteFile(other.databaseFilePath()));

        await(m_helper->database());
        await(m_helper->importer().importDatabaseFromFile(other.databaseFilePath()));
        QCOMPARE(file().scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(file().rows(kTotalsObjects), kEveryTotalsObject);
        checkTotalsAndReadings();
    }
};

QUORVEL_TEST_MAIN(TestAppUsageTotalsSchema)
#include "tst_app_usage_totals_schema.moc"
