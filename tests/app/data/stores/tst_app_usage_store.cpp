#include "app/data/db/database_helper.h"
#include "app/data/stores/app_usage_store.h"
#include "tests/support/app_usage_register.h"
#include "tests/support/await.h"
#include "tests/support/scoped_local_zone.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::AppUsageRegister;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {
const QString kStoredRows = QStringLiteral("SELECT date, app_name, order_id, seconds, updated_at FROM app_usage_daily "
                                           "ORDER BY date, app_name, order_id");

// "day|app|order|seconds|updated_at", the form in which SqliteFile gives the stored rows back.
QList<AppUsageDelta> deltas(const QStringList &lines)
{
    QList<AppUsageDelta> parsed;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        parsed.append(AppUsageDelta{f[0], f[1], f[2].toLongLong(), f[3].toLongLong(), f[4]});
    }
    return parsed;
}

QVariant none()
{
    return QVariant();
}

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

QStringList summaryLines(const engine::Rows &rows)
{
    QStringList lines;
    for (const engine::Row &row : rows)
        lines << row.value(QStringLiteral("app_name")).toString() + QLatin1Char(':') +
                     row.value(QStringLiteral("total_seconds")).toString();
    return lines;
}

std::optional<qint64> idOf(const QVariant &value)
{
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}
} // namespace

class TestAppUsageStore : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<DatabaseHelper> m_helper;

    SqliteFile file() const { return SqliteFile(m_helper->databaseFilePath()); }
    AppUsageStore &store() { return m_helper->appUsage(); }

    // Orders 7 (client 1) and 8 (client 2); usage on both, on no order, and a row from before update times.
    void addUsage()
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier'), (2, 'Studio');"
                                   "INSERT INTO zlecenie (id, klient_id) VALUES (7, 1), (8, 2);"
                                   "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES "
                                   "('2024-03-03', 'Photoshop', 7, 500, NULL),"
                                   "('2024-03-04', 'Figma', -1, 100, '2024-03-04T18:00:00.000'),"
                                   "('2024-03-05', 'Figma', 7, 300, '2024-03-05T12:00:00.000'),"
                                   "('2024-03-06', 'Photoshop', 8, 50, '2024-03-06T09:30:00.000'),"
                                   "('2024-03-06', '__other__', -1, 20, '2024-03-06T23:00:00.000')"));
    }

private slots:
    void init()
    {
        m_helper = std::make_unique<DatabaseHelper>();
        m_helper->setDatabasePath(QDir::tempPath() + QStringLiteral("/usage%1").arg(++m_counter));
    }

    void cleanup() { await(m_helper->closeConnection()); }

    void upsert_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("firstCall");
        QTest::addColumn<QStringList>("secondCall");
        QTest::addColumn<QStringList>("expected");

        const QString t0 = QStringLiteral("2024-03-05T10:00:00.000");
        const QString t3 = QStringLiteral("2024-03-05T10:03:00.000");
        QTest::newRow("one key twice in a call: summed, later time")
            << QStringList() << QStringList{"2024-03-05|Figma|7|30|" + t0, "2024-03-05|Figma|7|45|" + t3}
            << QStringList() << QStringList{"2024-03-05|Figma|7|75|" + t3};
        QTest::newRow("later time first in the call is kept")
            << QStringList() << QStringList{"2024-03-05|Figma|7|30|" + t3, "2024-03-05|Figma|7|45|" + t0}
            << QStringList() << QStringList{"2024-03-05|Figma|7|75|" + t3};
        QTest::newRow("an older batch after a newer one keeps the newer time")
            << QStringList() << QStringList{"2024-03-05|Figma|7|30|" + t3} << QStringList{"2024-03-05|Figma|7|45|" + t0}
            << QStringList{"2024-03-05|Figma|7|75|" + t3};
        QTest::newRow("another order, day or app is a row of its own")
            << QStringList()
            << QStringList{"2024-03-05|Figma|7|30|" + t0, "2024-03-05|Figma|8|20|" + t0, "2024-03-06|Figma|7|10|" + t0,
                           "2024-03-05|__other__|7|5|" + t0}
            << QStringList{"2024-03-05|Figma|-1|4|" + t3}
            << QStringList{"2024-03-05|Figma|-1|4|" + t3, "2024-03-05|Figma|7|30|" + t0, "2024-03-05|Figma|8|20|" + t0,
                           "2024-03-05|__other__|7|5|" + t0, "2024-03-06|Figma|7|10|" + t0};
        QTest::newRow("a row without update time takes the delta's")
            << QStringList{"('2024-03-05', 'Figma', 7, 100, NULL)"} << QStringList{"2024-03-05|Figma|7|30|" + t0}
            << QStringList() << QStringList{"2024-03-05|Figma|7|130|" + t0};
    }

    void upsert()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, firstCall);
        QFETCH(QStringList, secondCall);
        QFETCH(QStringList, expected);

        await(m_helper->database());
        for (const QString &values : stored)
            file().exec(QStringLiteral("INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) "
                                       "VALUES ") +
                        values);
        await(store().upsertAppUsageDeltas(deltas(firstCall)));
        await(store().upsertAppUsageDeltas(deltas(secondCall)));
        QCOMPARE(file().rows(kStoredRows), expected);
    }

    void upsert_failingDeltaWritesNoneOfTheBatch()
    {
        QList<AppUsageDelta> batch = deltas({QStringLiteral("2024-03-05|Figma|7|30|2024-03-05T10:00:00.000")});
        batch.append(AppUsageDelta{QStringLiteral("2024-03-05"), QString(), 7, 45, QString()}); // NOT NULL app_name
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(store().upsertAppUsageDeltas(batch)));
        QCOMPARE(file().scalar(QStringLiteral("SELECT COUNT(*) FROM app_usage_daily")), QStringLiteral("0"));
    }

    void upsert_emptyListDoesNotOpenTheDatabase()
    {
        await(store().upsertAppUsageDeltas({}));
        QVERIFY(!QFile::exists(m_helper->databaseFilePath()));
    }

    void summaryAndLatest_data()
    {
        QTest::addColumn<QVariant>("clientId");
        QTest::addColumn<QVariant>("orderId");
        QTest::addColumn<QDateTime>("from"); // no range when invalid
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QStringList>("summary");
        QTest::addColumn<QDateTime>("latest"); // none when invalid

        const QDateTime noTime;
        QTest::newRow("no filter: every row, largest first")
            << none() << none() << noTime << noTime
            << QStringList{QStringLiteral("Photoshop:550"), QStringLiteral("Figma:400"), QStringLiteral("__other__:20")}
            << at(6, 23);
        QTest::newRow("client: its orders only, none of the usage on no order")
            << QVariant(1) << none() << noTime << noTime
            << QStringList{QStringLiteral("Photoshop:500"), QStringLiteral("Figma:300")}
            << QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        QTest::newRow("client with order -1: nothing")
            << QVariant(1) << QVariant(-1) << noTime << noTime << QStringList() << noTime;
        QTest::newRow("order -1: the usage on no order")
            << none() << QVariant(-1) << noTime << noTime
            << QStringList{QStringLiteral("Figma:100"), QStringLiteral("__other__:20")} << at(6, 23);
        QTest::newRow("order") << none() << QVariant(8) << noTime << noTime
                               << QStringList{QStringLiteral("Photoshop:50")}
                               << QDateTime(QDate(2024, 3, 6), QTime(9, 30));
        QTest::newRow("one-day range: the whole day, whatever the hours")
            << none() << none() << at(6, 15) << at(6, 15)
            << QStringList{QStringLiteral("Photoshop:50"), QStringLiteral("__other__:20")} << at(6, 23);
        QTest::newRow("both ends included")
            << none() << none() << at(4, 0) << at(5, 0) << QStringList{QStringLiteral("Figma:400")}
            << QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        QTest::newRow("no update time: midnight of its day")
            << none() << none() << at(3, 0) << at(3, 23) << QStringList{QStringLiteral("Photoshop:500")} << at(3, 0);
        QTest::newRow("range and client")
            << QVariant(1) << none() << at(4, 0) << at(6, 0) << QStringList{QStringLiteral("Figma:300")}
            << QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        QTest::newRow("nothing in range") << none() << none() << QDateTime(QDate(2024, 4, 1), QTime(0, 0))
                                          << QDateTime(QDate(2024, 4, 30), QTime(0, 0)) << QStringList() << noTime;
    }

    void summaryAndLatest()
    {
        QFETCH(QVariant, clientId);
        QFETCH(QVariant, orderId);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QStringList, summary);
        QFETCH(QDateTime, latest);

        await(m_helper->database());
        addUsage();
        const std::optional<AppUsageStore::DateRange> range =
            from.isValid() ? std::optional(AppUsageStore::DateRange{from, to}) : std::nullopt;
        QCOMPARE(summaryLines(await(store().getAppUsageSummary(idOf(clientId), idOf(orderId), range))), summary);
        const std::optional<QDateTime> found =
            await(store().getLatestAppUsageTimestamp(idOf(clientId), idOf(orderId), range));
        QCOMPARE(found.value_or(QDateTime()), latest);
    }

    // An update time stored in the hour the clocks skip (valid text naming no local time) is the latest time, read
    // past the gap; it is not taken for no time at all.
    void latest_timeInTheSkippedHour()
    {
        const tests::ScopedLocalZone warsaw("Europe/Warsaw");
        await(m_helper->database());
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier');"
                                   "INSERT INTO zlecenie (id, klient_id) VALUES (7, 1);"
                                   "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES "
                                   "('2024-03-30', 'Figma', 7, 100, '2024-03-30T23:00:00.000'),"
                                   "('2024-03-31', 'Figma', 7, 60, '2024-03-31T02:30:00.000')"));
        const std::optional<QDateTime> pastTheGap(QDateTime(QDate(2024, 3, 31), QTime(3, 30)));
        QCOMPARE(await(store().getLatestAppUsageTimestamp(std::nullopt, std::nullopt, std::nullopt)), pastTheGap);
        const AppUsageStore::DateRange thatDay{QDateTime(QDate(2024, 3, 31), QTime(12, 0)),
                                               QDateTime(QDate(2024, 3, 31), QTime(12, 0))};
        QCOMPARE(await(store().getLatestAppUsageTimestamp(1, 7, thatDay)), pastTheGap);
    }

    // Every reading of the page (each client and order filter, each range) answers what the plain query over the
    // usage rows answers: the same rows, equal totals in the same order, the same latest time and days. The latest
    // time is read in zones where the register's days skip an hour or none.
    void readings_equalThePlainQueries_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::newRow("UTC") << QStringLiteral("UTC");
        QTest::newRow("Warsaw") << QStringLiteral("Europe/Warsaw");
        QTest::newRow("New York") << QStringLiteral("America/New_York");
    }

    void readings_equalThePlainQueries()
    {
        QFETCH(QString, zone);
        const tests::ScopedLocalZone local(zone.toUtf8());
        await(m_helper->database());
        AppUsageRegister::write(file());
        QCOMPARE(AppUsageRegister::firstDifference(store(), file(), AppUsageRegister::readings()), QString());
    }

    void dateRange_data()
    {
        QTest::addColumn<QVariant>("clientId");
        QTest::addColumn<QVariant>("orderId");
        QTest::addColumn<QDate>("first"); // none when invalid
        QTest::addColumn<QDate>("last");

        QTest::newRow("no filter") << none() << none() << QDate(2024, 3, 3) << QDate(2024, 3, 6);
        QTest::newRow("client") << QVariant(1) << none() << QDate(2024, 3, 3) << QDate(2024, 3, 5);
        QTest::newRow("order -1") << none() << QVariant(-1) << QDate(2024, 3, 4) << QDate(2024, 3, 6);
        QTest::newRow("nothing kept") << QVariant(2) << QVariant(7) << QDate() << QDate();
    }

    void dateRange()
    {
        QFETCH(QVariant, clientId);
        QFETCH(QVariant, orderId);
        QFETCH(QDate, first);
        QFETCH(QDate, last);

        await(m_helper->database());
        addUsage();
        const std::optional<AppUsageStore::DateRange> range =
            await(store().getAppUsageDateRange(idOf(clientId), idOf(orderId)));
        QCOMPARE(range.has_value(), first.isValid());
        if (range) {
            QCOMPARE(range->start, first.startOfDay());
            QCOMPARE(range->end, last.startOfDay());
        }
    }
};

QUORVEL_TEST_MAIN(TestAppUsageStore)
#include "tst_app_usage_store.moc"
