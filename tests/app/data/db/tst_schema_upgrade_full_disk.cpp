// The upgrade of an older register on a drive that fills up half way: SQLite's connection cannot undo what it wrote
// (the file has grown, a journal lies beside it), so the start reads the file again to have the journal applied, and
// says that nothing was changed only once it saw the file as it was. The room it asks for is what the upgrade fills.

#include "app/data/db/database_helper.h"
#include "app/data/db/database_schema.h"
#include "app/data/db/database_unavailable.h"
#include "app/data/db/table_names.h"
#include "engine/db/sql_executor.h"
#include "tests/support/app_usage_register.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/sqlite_full_disk.h"
#include "tests/support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;
using quorvel::tests::SqliteFullDisk;

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// A register of version 6: `days` days of usage of `apps` applications, each used on `ordersEach` of `orders` orders a
// day, each order with a note of `noteBytes` bytes. Its upgrade fills the usage totals from every usage row.
void writeVersion6(const QString &folder, int days, int apps, int orders, int noteBytes, int ordersEach = 1)
{
    {
        DatabaseHelper helper;
        helper.setDatabasePath(folder);
        await(helper.database());
        await(helper.closeConnection());
    }
    const SqliteFile file(folder + QLatin1Char('/') + tables::kFileName);
    file.exec(quorvel::tests::kDropAppUsageTotals +
              QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Studio'), (2, 'Bakery');"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO zlecenie (id, klient_id, opis_zlecenia, data_zlecenia, notatka) "
                             "SELECT i, 1 + i % 2, 'Poster ' || i, date('2023-01-01', '+' || (i % 700) || ' days'), "
                             "hex(randomblob(%2)) FROM n;"
                             "WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < %3), "
                             "a(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM a WHERE j < %4), "
                             "e(m) AS (SELECT 0 UNION ALL SELECT m + 1 FROM e WHERE m < %5) "
                             "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) "
                             "SELECT date('2023-01-01', '+' || i || ' days'), 'Application number ' || j, "
                             "1 + (i * 7 + j + m) % %1, 60 + j, "
                             "date('2023-01-01', '+' || i || ' days') || ' 18:00:00' FROM d, a, e;"
                             "PRAGMA user_version = 6;")
                  .arg(orders)
                  .arg(noteBytes / 2)
                  .arg(days - 1)
                  .arg(apps - 1)
                  .arg(ordersEach - 1));
}

// What the schema asks room for, read on a connection of its own.
qint64 roomAskedFor(const QString &path)
{
    const QString name = QStringLiteral("room");
    qint64 room = -1;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path);
        if (connection.open()) {
            quorvel::engine::SqlExecutor sql(connection);
            room = DatabaseSchema::roomToComplete(sql);
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
    return room;
}

} // namespace

class TestSchemaUpgradeFullDisk : public QObject {
    Q_OBJECT
    int m_counter = 0;

    QString freshFolder() { return QDir::tempPath() + QStringLiteral("/full%1").arg(++m_counter); }

private slots:
    void initTestCase() { SqliteFullDisk::install(); }
    void cleanup() { SqliteFullDisk::fill({}); }

    void fullDuringTheUpgrade_isUndoneBeforeItIsTold_data()
    {
        QTest::addColumn<bool>("copyOnWrite"); // the drive needs room for the undoing too
        QTest::newRow("drive with room for part of the totals") << false;
        QTest::newRow("copy-on-write drive: the journal cannot be applied now") << true;
    }

    void fullDuringTheUpgrade_isUndoneBeforeItIsTold()
    {
        QFETCH(bool, copyOnWrite);
        const QString folder = freshFolder();
        const QString path = folder + QLatin1Char('/') + tables::kFileName;
        const QString journal = path + QStringLiteral("-journal");
        // About 4 MB of totals, more than SQLite keeps in memory: some of them reach the file before the drive fills.
        writeVersion6(folder, 1000, 40, 200, 100);
        const QByteArray before = digest(path);
        const qint64 sizeBefore = QFileInfo(path).size();

        DatabaseHelper helper;
        helper.setDatabasePath(folder);
        SqliteFullDisk::fill(folder, 1000 * 1000, copyOnWrite);
        std::optional<DatabaseUnavailable> said;
        try {
            await(helper.restorer().ensureDatabaseIntegrity());
        } catch (const DatabaseUnavailable &trouble) {
            said = trouble;
        }
        await(helper.closeConnection());
        QVERIFY(said);
        QCOMPARE(int(said->fault()), int(DatabaseFault::full));
        QVERIFY(SqliteFullDisk::refusedWrites() > 0);

        if (!copyOnWrite) {
            // Undone and seen undone: the file byte for byte as it was, no journal beside it.
            QVERIFY(!said->journalLeft());
            QVERIFY(!QFileInfo::exists(journal));
            QCOMPARE(QFileInfo(path).size(), sizeBefore);
            QCOMPARE(digest(path), before);
        } else {
            // Not undone yet: the journal stays, and the start says so instead of "nothing was changed".
            QVERIFY(said->journalLeft());
            QVERIFY(QFileInfo::exists(journal));
            QCOMPARE(said->journalPath(), journal);
        }

        // Once there is room, the next reader applies what is left, and the file is the one it was.
        SqliteFullDisk::fill({});
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("6"));
        QVERIFY(!QFileInfo::exists(journal));
        QCOMPARE(digest(path), before);
        await(helper.restorer().ensureDatabaseIntegrity());
        await(helper.closeConnection());
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")), QString::number(tables::kVersion));
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("SELECT COUNT(*) FROM app_usage_day_totals")),
                 QStringLiteral("40000"));
    }

    // The room asked for is what the upgrade fills, measured on the file: given that much (and the fifth the start
    // adds), the upgrade goes through; and it is not the size of the whole file. Where the totals take a megabyte or
    // more, it is at most twice what the file grew by.
    void roomAskedFor_isWhatTheUpgradeFills_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("apps");
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("noteBytes");
        QTest::addColumn<int>("ordersEach");
        QTest::addColumn<double>("mostOfTheFile"); // the room asked, at most this share of the file's size

        // The usage rows are nearly all of the file, and none of them share a total: the totals are larger than the
        // rows, the most they can be.
        QTest::newRow("a large usage register, nothing grouped") << 1000 << 40 << 200 << 100 << 1 << 2.25;
        QTest::newRow("long notes on many orders, little usage") << 60 << 10 << 3000 << 4000 << 1 << 0.25;
        QTest::newRow("a small register") << 10 << 5 << 20 << 100 << 1 << 1.0;
        // A year as it is used: each application on many orders every day, so that many rows share each total of a
        // day and of an order, and the totals are a small part of the file.
        QTest::newRow("a year of usage, rows sharing their totals") << 365 << 20 << 40 << 100 << 20 << 0.5;
    }

    void roomAskedFor_isWhatTheUpgradeFills()
    {
        QFETCH(int, days);
        QFETCH(int, apps);
        QFETCH(int, orders);
        QFETCH(int, noteBytes);
        QFETCH(int, ordersEach);
        QFETCH(double, mostOfTheFile);
        const QString folder = freshFolder();
        const QString path = folder + QLatin1Char('/') + tables::kFileName;
        writeVersion6(folder, days, apps, orders, noteBytes, ordersEach);
        const qint64 size = QFileInfo(path).size();
        const qint64 room = roomAskedFor(path);
        QVERIFY(room > 0);
        QVERIFY2(room <= qint64(double(size) * mostOfTheFile) || size < 1000 * 1000,
                 qPrintable(QStringLiteral("%1 asked on a file of %2").arg(room).arg(size)));

        SqliteFullDisk::fill(folder, room + room / 5);
        DatabaseHelper helper;
        helper.setDatabasePath(folder);
        await(helper.restorer().ensureDatabaseIntegrity());
        await(helper.closeConnection());
        SqliteFullDisk::fill({});
        QCOMPARE(SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")), QString::number(tables::kVersion));
        const qint64 grown = QFileInfo(path).size() - size;
        qInfo("room asked %lld, the file grew by %lld of %lld", room, grown, size);
        if (grown >= 1000 * 1000)
            QVERIFY2(room <= 2 * grown,
                     qPrintable(QStringLiteral("%1 asked where the file grew by %2").arg(room).arg(grown)));
    }
};

QUORVEL_TEST_MAIN(TestSchemaUpgradeFullDisk)
#include "tst_schema_upgrade_full_disk.moc"
