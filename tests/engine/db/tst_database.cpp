#include "engine/db/database.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QMutex>
#include <QThread>

#include <atomic>

using namespace quorvel::engine;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

// Records what the callbacks of one open did; they run on the worker, the test reads after awaiting.
struct CallLog {
    QMutex mutex;
    QStringList calls;
    void add(const QString &call)
    {
        QMutexLocker lock(&mutex);
        calls.append(call);
    }
};

OpenOptions loggingOptions(const std::shared_ptr<CallLog> &log, int version = 6)
{
    OpenOptions options;
    options.version = version;
    options.onCreate = [log](SqlExecutor &sql, int v) {
        sql.execute(QStringLiteral("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, size INTEGER)"));
        log->add(QStringLiteral("create %1").arg(v));
    };
    options.onUpgrade = [log](SqlExecutor &, int from, int to) {
        log->add(QStringLiteral("upgrade %1->%2").arg(from).arg(to));
    };
    options.onOpen = [log](SqlExecutor &) { log->add(QStringLiteral("open")); };
    return options;
}

Row item(const QString &name, int size)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("size"), size}};
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
    QString m_folder;
    int m_counter = 0;

    QString freshPath() { return m_folder + QStringLiteral("/db%1.sqlite").arg(++m_counter); }

    std::shared_ptr<Database> openItems(const QString &path)
    {
        return await(Database::open(path, loggingOptions(std::make_shared<CallLog>())));
    }

private slots:
    void initTestCase() { m_folder = QDir::tempPath() + QStringLiteral("/databases"); }

    void open_runsCallbacksByStoredVersion_data()
    {
        QTest::addColumn<int>("storedVersion");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("versionAfter");
        QTest::newRow("new file") << -1 << QStringList{QStringLiteral("create 6"), QStringLiteral("open")} << "6";
        QTest::newRow("older file") << 3 << QStringList{QStringLiteral("upgrade 3->6"), QStringLiteral("open")}
                                    << "6";
        QTest::newRow("current file") << 6 << QStringList{QStringLiteral("open")} << "6";
        // A later program's file keeps its number: written down, that program would run its upgrade again.
        QTest::newRow("newer file") << 9 << QStringList{QStringLiteral("open")} << "9";
    }

    void open_runsCallbacksByStoredVersion()
    {
        QFETCH(int, storedVersion);
        QFETCH(QStringList, calls);
        QFETCH(QString, versionAfter);
        const QString path = freshPath();
        if (storedVersion >= 0) {
            QDir().mkpath(m_folder);
            SqliteFile(path).exec(QStringLiteral("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                                                 "size INTEGER); PRAGMA user_version = %1;")
                                      .arg(storedVersion));
        }
        auto log = std::make_shared<CallLog>();
        auto db = await(Database::open(path, loggingOptions(log)));
        QCOMPARE(log->calls, calls);
        await(db->close());
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")), versionAfter);
    }

    void open_failingCreateLeavesFileUntouchedAndRetries()
    {
        const QString path = freshPath();
        OpenOptions failing;
        failing.version = 2;
        failing.onCreate = [](SqlExecutor &sql, int) {
            sql.execute(QStringLiteral("CREATE TABLE half (id INTEGER)"));
            sql.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)"));
        };
        try {
            await(Database::open(path, failing));
            QFAIL("the open should have failed");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("no such table: nowhere")), qPrintable(error.message()));
        }
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("0"));
        QVERIFY(SqliteFile(path).rows(QStringLiteral("SELECT name FROM sqlite_master")).isEmpty());

        auto log = std::make_shared<CallLog>();
        auto db = await(Database::open(path, loggingOptions(log)));
        QCOMPARE(log->calls, (QStringList{QStringLiteral("create 6"), QStringLiteral("open")}));
        await(db->close());
    }

    void open_admissionRunsFirstAndARefusalLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("admitted") << false;
        QTest::newRow("refused") << true;
    }

    void open_admissionRunsFirstAndARefusalLeavesTheFileAsItWas()
    {
        QFETCH(bool, refused);
        const QString path = freshPath();
        QDir().mkpath(m_folder);
        SqliteFile(path).exec(QStringLiteral("CREATE TABLE other (id INTEGER); PRAGMA user_version = 3;"));
        auto log = std::make_shared<CallLog>();
        OpenOptions options = loggingOptions(log);
        options.admit = [log, refused](SqlExecutor &sql) {
            // The file is readable on the connection, and nothing was written into it yet.
            log->add(QStringLiteral("admit %1").arg(sql.userVersion()));
            if (refused)
                throw DatabaseError(QStringLiteral("not ours"));
        };
        if (refused) {
            try {
                await(Database::open(path, options));
                QFAIL("the open should have failed");
            } catch (const DatabaseError &error) {
                QCOMPARE(error.message(), QStringLiteral("not ours"));
            }
            QCOMPARE(log->calls, QStringList{QStringLiteral("admit 3")});
            QCOMPARE(SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
            // Refused, the file is let go: the next open of the path starts afresh.
            auto db = openItems(path);
            QVERIFY(db->isOpen());
            await(db->close());
            return;
        }
        auto db = await(Database::open(path, options));
        QCOMPARE(log->calls,
                 (QStringList{QStringLiteral("admit 3"), QStringLiteral("upgrade 3->6"), QStringLiteral("open")}));
        await(db->close());
    }

    void open_folderInPlaceOfFileFailsClearly()
    {
        const QString path = freshPath();
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 await(Database::open(path, loggingOptions(std::make_shared<CallLog>()))));
        QVERIFY(QDir(path).removeRecursively());
        auto db = openItems(path);
        QVERIFY(db->isOpen());
        await(db->close());
    }

    void open_concurrentOpensShareOneInstance()
    {
        const QString path = freshPath();
        auto log = std::make_shared<CallLog>();
        auto first = Database::open(path, loggingOptions(log));
        auto second = Database::open(QDir::cleanPath(m_folder + QStringLiteral("/./") + QFileInfo(path).fileName()),
                                     loggingOptions(log));
        auto a = await(std::move(first));
        auto b = await(std::move(second));
        QCOMPARE(a.get(), b.get());
        QCOMPARE(log->calls, (QStringList{QStringLiteral("create 6"), QStringLiteral("open")}));

        await(a->close());
        auto reopened = openItems(path);
        QVERIFY(reopened.get() != a.get());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(a->rawQuery(QStringLiteral("SELECT 1"))));
        await(reopened->close());
    }

    void statements_runInTheOrderAsked()
    {
        auto db = openItems(freshPath());
        std::vector<QCoro::Task<qint64>> inserts;
        for (int i = 0; i < 50; ++i)
            inserts.push_back(db->insert(QStringLiteral("item"), item(QString::number(i), i)));
        const Rows rows = await(db->query(QStringLiteral("item"), {.orderBy = QStringLiteral("id")}));
        QCOMPARE(rows.size(), 50);
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(rows.at(i).value(QStringLiteral("name")).toString(), QString::number(i));
            QCOMPARE(await(std::move(inserts[i])), qint64(i + 1));
        }
        await(db->close());
    }

    // Statements asked for before the worker stops are all carried out: a stop at quit drops none of them.
    void stop_finishesEveryStatementAskedBefore()
    {
        const QString path = freshPath();
        auto db = openItems(path);
        std::vector<QCoro::Task<qint64>> inserts;
        for (int i = 0; i < 200; ++i)
            inserts.push_back(db->insert(QStringLiteral("item"), item(QString::number(i), i)));
        db->stopWorker();
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("SELECT COUNT(*) FROM item")), QStringLiteral("200"));
        QCOMPARE(await(std::move(inserts.back())), qint64(200));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db->rawQuery(QStringLiteral("SELECT 1"))));
    }

    // A close asked for after closeLater() (or twice) returns once the file is closed, behind every statement asked
    // before it, so the file can be replaced the moment it returns.
    void close_afterCloseLaterWaitsForTheFileToClose()
    {
        const QString path = freshPath();
        auto db = openItems(path);
        auto finished = std::make_shared<std::atomic<bool>>(false);
        QCoro::Task<> slow = db->run([finished](SqlExecutor &sql) {
            QThread::msleep(150);
            sql.execute(QStringLiteral("INSERT INTO item(name, size) VALUES ('late', 1)"));
            *finished = true;
        });
        db->closeLater();
        await(db->close());
        QVERIFY(*finished);
        QVERIFY(!db->isOpen());
        await(db->close());
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("SELECT name FROM item")), QStringLiteral("late"));
        await(std::move(slow));
    }

    void errors_carrySqliteMessage()
    {
        auto db = openItems(freshPath());
        try {
            await(db->rawQuery(QStringLiteral("SELECT * FROM missing")));
            QFAIL("the query should have failed");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), QStringLiteral("no such table: missing"));
        }
        try {
            await(db->insert(QStringLiteral("item"), {{QStringLiteral("size"), 1}}));
            QFAIL("the insert should have failed");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("NOT NULL")), qPrintable(error.message()));
        }
        await(db->close());
    }

    void rows_bindValuesAndReportNulls()
    {
        auto db = openItems(freshPath());
        const QString hostile = QStringLiteral("x'); DROP TABLE item; --");
        await(db->insert(QStringLiteral("item"), {{QStringLiteral("name"), hostile}}));
        const Rows rows =
            await(db->query(QStringLiteral("item"), {.where = QStringLiteral("name = ?"), .whereArgs = {hostile}}));
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().contains(QStringLiteral("size")));
        QVERIFY(!rows.first().value(QStringLiteral("size")).isValid());
        await(db->close());
    }

    // Rows share one list of names; a name selected twice reads its last column, as a map of the row did, and
    // a name added to one row leaves the indexes found on the result right and the other rows as they were.
    void rows_shareTheirNamesAndKeepIndexesWhenAdded()
    {
        auto db = openItems(freshPath());
        await(db->insert(QStringLiteral("item"), item(QStringLiteral("a"), 1)));
        await(db->insert(QStringLiteral("item"), item(QStringLiteral("b"), 2)));
        Rows rows = await(db->rawQuery(QStringLiteral("SELECT id, name, size, 'other' AS name FROM item ORDER BY id")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].names(), (QStringList{QStringLiteral("id"), QStringLiteral("size"), QStringLiteral("name")}));
        QVERIFY(rows[0].names().constData() == rows[1].names().constData());
        QCOMPARE(rows[1].value("name").toString(), QStringLiteral("other"));
        const int size = rows.first().indexOf(u"size");
        rows[0].insert(QStringLiteral("extra"), 9);
        rows[0][QStringLiteral("size")] = 5;
        QCOMPARE(rows[0].at(size).toInt(), 5);
        QCOMPARE(rows[1].at(size).toInt(), 2);
        QVERIFY(!rows[1].contains(QStringLiteral("extra")));
        QCOMPARE(rows[0].keys(), (QStringList{QStringLiteral("extra"), QStringLiteral("id"), QStringLiteral("name"),
                                              QStringLiteral("size")}));
        // Equal as maps are: the same names with the same values, whatever their order.
        const Row built{
            {QStringLiteral("name"), QStringLiteral("other")}, {QStringLiteral("id"), 2}, {QStringLiteral("size"), 2}};
        QCOMPARE(rows[1], built);
        QVERIFY(rows[0] != built);
        QCOMPARE(Row(rows[1].toMap()), rows[1]);

        // A walk that stops early leaves the statement ready to run again from its first row.
        const QString names = QStringLiteral("SELECT name FROM item ORDER BY id");
        const auto walk = [&names](SqlExecutor &sql) {
            QStringList seen;
            sql.forEachRow(names, {}, [&seen](const Row &row) {
                seen << row.at(0).toString();
                return false;
            });
            sql.forEachRow(names, {}, [&seen](const Row &row) {
                seen << row.at(0).toString();
                return true;
            });
            return seen;
        };
        QCOMPARE(await(db->run(walk)), (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}));
        await(db->close());
    }

    void update_writesOnlyColumnsOfTheTable()
    {
        auto db = openItems(freshPath());
        const qint64 id = await(db->insert(QStringLiteral("item"), item(QStringLiteral("a"), 1)));
        Row changes = item(QStringLiteral("b"), 2);
        changes.insert(QStringLiteral("totalCost"), 99);
        changes.insert(QStringLiteral("size\" = 7, name = \"hacked"), 3);
        const int changed = await(db->update(QStringLiteral("item"), changes, QStringLiteral("id = ?"), {id}));
        QCOMPARE(changed, 1);
        const Rows rows = await(db->query(QStringLiteral("item")));
        QCOMPARE(rows.first().value(QStringLiteral("name")).toString(), QStringLiteral("b"));
        QCOMPARE(rows.first().value(QStringLiteral("size")).toInt(), 2);

        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 await(db->update(QStringLiteral("item"), {{QStringLiteral("nope"), 1}})));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, await(db->update(QStringLiteral("item; DROP TABLE item"), item(QStringLiteral("c"), 3))));
        QCOMPARE(await(db->query(QStringLiteral("item"))).size(), 1);
        await(db->close());
    }

    void transaction_commitsOrRollsBackAsOne()
    {
        auto db = openItems(freshPath());
        const int inserted = await(db->transaction([](SqlExecutor &sql) {
            sql.insert(QStringLiteral("item"), item(QStringLiteral("kept"), 1));
            sql.insert(QStringLiteral("item"), item(QStringLiteral("kept too"), 2));
            return 2;
        }));
        QCOMPARE(inserted, 2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db->transaction([](SqlExecutor &sql) {
                                     sql.insert(QStringLiteral("item"), item(QStringLiteral("lost"), 3));
                                     sql.execute(QStringLiteral("INSERT INTO item (size) VALUES (4)"));
                                 })));
        const Rows rows = await(db->rawQuery(QStringLiteral("SELECT name FROM item ORDER BY id")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.last().value(QStringLiteral("name")).toString(), QStringLiteral("kept too"));
        await(db->close());
    }

    void catalog_followsSchemaChanges()
    {
        auto db = openItems(freshPath());
        await(db->insert(QStringLiteral("item"), item(QStringLiteral("a"), 1)));
        await(db->query(QStringLiteral("item")));
        await(db->execute(QStringLiteral("ALTER TABLE item ADD COLUMN colour TEXT DEFAULT 'red'")));
        await(db->update(QStringLiteral("item"), {{QStringLiteral("colour"), QStringLiteral("blue")}}));
        const Rows rows = await(db->query(QStringLiteral("item")));
        QCOMPARE(rows.first().value(QStringLiteral("colour")).toString(), QStringLiteral("blue"));
        await(db->close());
    }
};

QUORVEL_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
