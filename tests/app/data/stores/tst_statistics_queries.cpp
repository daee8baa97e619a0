#include "app/data/db/database_helper.h"
#include "app/data/db/not_included_totals_schema.h"
#include "app/data/db/order_totals_schema.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/statistics_keys.h"
#include "app/data/stores/statistics_queries.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QPointF>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <ctime>
#include <limits>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;
namespace keys = quorvel::app::statistics_keys;

namespace {
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A stored time text as the program writes it (local time, no offset).
QString stored(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

QString lastMillisecondOf(const QDate &day)
{
    return stored(QDateTime(day, QTime(23, 59, 59, 999)));
}

QString midnightOf(const QDate &day)
{
    return stored(QDateTime(day, QTime(0, 0)));
}

// Chart points as "x:y", x being the epoch milliseconds.
QStringList points(const QVariant &series)
{
    QStringList texts;
    for (const QVariant &point : series.toList())
        texts << QStringLiteral("%1:%2").arg(qint64(point.toPointF().x())).arg(point.toPointF().y());
    return texts;
}

qint64 utcMs(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

// A time as a SQL literal in one of the forms a register may hold: the program's own text, a blank for the "T", an
// offset or "Z" (the database reads the day in UTC), a day alone, a julian day number as text, a text that is no
// date, or NULL.
QString timeLiteral(const QDateTime &time, int form)
{
    QString text;
    switch (form % 9) {
    case 0:
    case 1:
        text = stored(time);
        break;
    case 2:
        text = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    case 3:
        text = stored(time) + QStringLiteral("+02:00");
        break;
    case 4:
        text = stored(time) + QLatin1Char('Z');
        break;
    case 5:
        text = time.date().toString(Qt::ISODate);
        break;
    case 6:
        text = QString::number(double(time.date().toJulianDay()) + 0.25, 'f', 2);
        break;
    case 7:
        text = time.date().toString(Qt::ISODate) + QStringLiteral(" rano");
        break;
    default:
        return QStringLiteral("NULL");
    }
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The reading of the orders not yet in a statement as it was before their index: every counted order looked at.
const QString kNotIncludedByOnePass =
    QStringLiteral("SELECT COUNT(*) FROM zlecenie z JOIN klient k ON k.id = z.klient_id WHERE z.is_deleted = 0 AND "
                   "k.is_hidden = 0 AND COALESCE(z.included_in_statement, 0) = 0");
} // namespace

class TestStatisticsQueries : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    tests::ManualClock m_clock;

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    static StatisticsQueries &statistics() { return DatabaseHelper::instance().statistics(); }

    void addClient(qint64 id, const QString &name, const QString &createdAt = QString(), int hidden = 0)
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, created_at, is_hidden) VALUES (%1, '%2', %3, %4)")
                        .arg(id)
                        .arg(name, createdAt.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + createdAt + '\'')
                        .arg(hidden));
    }
    // cost: a number or "NULL".
    void addOrder(qint64 id, qint64 clientId, const QString &date, const QString &cost = QStringLiteral("100"),
                  int deleted = 0)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, data_zlecenia, total_cost, is_deleted) "
                                   "VALUES (%1, %2, '%3', %4, %5)")
                        .arg(id)
                        .arg(clientId)
                        .arg(date, cost)
                        .arg(deleted));
    }

    // A register of 500 orders of eight clients (one hidden, one hidden as NULL, one hidden later) in every form of
    // time a register may hold, mostly in the period from `first` to `last`, some on its ends and outside it, then
    // changed through the data layer's connection like the program's own writes.
    std::shared_ptr<engine::Database> writeRandomRegister(quint32 seed, const QDate &first, const QDate &last)
    {
        QRandomGenerator random(seed);
        const auto pick = [&random](int count) { return int(random.bounded(count)); };
        const auto anyTime = [&] {
            // Mostly inside, some on the ends of the period, some before 2000 and after the period.
            const int day = pick(10) == 0 ? pick(3) - 1 : pick(int(first.daysTo(last)) + 2);
            const QDate date = pick(12) == 0 ? QDate(1999, 12, 30).addDays(pick(4)) : first.addDays(day);
            const QTime time = pick(4) == 0
                                   ? QTime(0, 0)
                                   : (pick(3) == 0 ? QTime(23, 59, 59, 999) : QTime(pick(24), pick(60), pick(60)));
            return QDateTime(date, time);
        };
        const QStringList costs{QStringLiteral("NULL"),  QStringLiteral("0"),    QStringLiteral("100"),
                                QStringLiteral("19.99"), QStringLiteral("0.1"),  QStringLiteral("1234.567"),
                                QStringLiteral("100"),   QStringLiteral("-25.5")};
        QStringList script{QStringLiteral("BEGIN")};
        for (int client = 1; client <= 8; ++client)
            script << QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (%1, 'Klient %1', %2)")
                          .arg(client)
                          .arg(client == 3 ? QStringLiteral("1")
                                           : (client == 6 ? QStringLiteral("NULL") : QStringLiteral("0")));
        for (int id = 1; id <= 500; ++id) {
            const QDateTime date = anyTime();
            const QDateTime sent = date.addSecs(qint64(pick(10 * 86400)) - 86400);
            const QDateTime deadline = date.addSecs(qint64(pick(6 * 86400)));
            script << QStringLiteral("INSERT INTO zlecenie (id, klient_id, data_zlecenia, total_cost, is_deleted, "
                                     "is_finish, included_in_statement, to_accept_date, deadline, last_deadline) "
                                     "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                          .arg(id)
                          .arg(pick(20) == 0 ? (pick(2) ? QStringLiteral("NULL") : QStringLiteral("9"))
                                             : QString::number(1 + pick(8)))
                          .arg(timeLiteral(date, pick(12) < 8 ? 0 : pick(9)), costs.at(pick(costs.size())))
                          .arg(pick(10) == 0 ? (pick(3) ? QStringLiteral("1") : QStringLiteral("NULL"))
                                             : QStringLiteral("0"))
                          .arg(pick(4) == 0 ? 1 : 0)
                          .arg(pick(5) == 0 ? QStringLiteral("NULL") : QString::number(pick(3)))
                          .arg(pick(4) == 0 ? QStringLiteral("NULL") : timeLiteral(sent, pick(12) < 8 ? 0 : pick(9)),
                               pick(3) == 0 ? QStringLiteral("NULL")
                                            : timeLiteral(deadline, pick(12) < 9 ? 0 : pick(9)),
                               pick(2) == 0 ? QStringLiteral("NULL")
                                            : timeLiteral(deadline.addSecs(-7200), pick(12) < 9 ? 0 : pick(9)));
        }
        script << QStringLiteral("COMMIT");
        file().exec(script.join(QStringLiteral(";\n")));
        // Changed after they were written, through the data layer's connection like the program's own writes.
        std::shared_ptr<engine::Database> db = await(DatabaseHelper::instance().database());
        for (int id = 1; id <= 500; id += 1 + pick(6)) {
            switch (pick(7)) {
            case 0:
                await(db->rawUpdate(QStringLiteral("UPDATE zlecenie SET data_zlecenia = ? WHERE id = ?"),
                                    {stored(anyTime()), id}));
                break;
            case 1:
                await(db->rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = total_cost + 0.3 WHERE id = ?"),
                                    {id}));
                break;
            case 2:
                await(db->rawUpdate(QStringLiteral("UPDATE zlecenie SET is_deleted = 1 - COALESCE(is_deleted, 0) "
                                                   "WHERE id = ?"),
                                    {id}));
                break;
            case 3:
                await(
                    db->rawUpdate(QStringLiteral("UPDATE zlecenie SET klient_id = ? WHERE id = ?"), {1 + pick(8), id}));
                break;
            case 4:
                await(db->rawUpdate(QStringLiteral("UPDATE zlecenie SET to_accept_date = ?, last_deadline = ? "
                                                   "WHERE id = ?"),
                                    {stored(anyTime()), stored(anyTime()), id}));
                break;
            case 5:
                await(db->rawUpdate(QStringLiteral("DELETE FROM zlecenie WHERE id = ?"), {id}));
                break;
            default:
                await(
                    db->rawUpdate(QStringLiteral("UPDATE zlecenie SET included_in_statement = 1 WHERE id = ?"), {id}));
            }
        }
        await(db->rawUpdate(QStringLiteral("UPDATE klient SET is_hidden = 1 WHERE id = 5")));
        return db;
    }

private slots:
    void initTestCase()
    {
        // A zone with clock changes: the last Sundays of March and October are 23 and 25 hours long.
        qputenv("TZ", "Europe/Warsaw");
        tzset();
        QCOMPARE(at(2025, 10, 25).offsetFromUtc(), 7200);
        QCOMPARE(at(2025, 10, 27).offsetFromUtc(), 3600);
        engine::Clock::setInstance(&m_clock);
    }

    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/statistics%1").arg(++m_counter);
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(m_folder);
        await(DatabaseHelper::instance().database());
        m_clock.m_now = at(2024, 3, 15);
    }

    // Orders, late orders and new clients on both sides of each end of the period: two of each are inside.
    void period_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("week on a Monday: that day")
            << keys::kCurrentWeek << at(2024, 3, 4, 9) << QDate(2024, 3, 4) << QDate(2024, 3, 4);
        QTest::newRow("week on a Sunday: seven days")
            << keys::kCurrentWeek << at(2024, 3, 10, 18) << QDate(2024, 3, 4) << QDate(2024, 3, 10);
        QTest::newRow("week over the March clock change")
            << keys::kCurrentWeek << at(2025, 3, 30, 23, 30) << QDate(2025, 3, 24) << QDate(2025, 3, 30);
        QTest::newRow("week over the October clock change")
            << keys::kCurrentWeek << at(2025, 10, 26, 23, 30) << QDate(2025, 10, 20) << QDate(2025, 10, 26);
        QTest::newRow("current month") << keys::kCurrentMonth << at(2024, 3, 15) << QDate(2024, 3, 1)
                                       << QDate(2024, 3, 15);
        QTest::newRow("previous month in January")
            << keys::kPreviousMonth << at(2024, 1, 10) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("previous month, leap February")
            << keys::kPreviousMonth << at(2024, 3, 31, 23, 30) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("all time") << keys::kAllTime << at(2024, 3, 15) << QDate(2000, 1, 1) << QDate(2024, 3, 15);
        QTest::newRow("any other text") << QStringLiteral("Tydzień") << at(2024, 3, 15) << QDate(2000, 1, 1)
                                        << QDate(2024, 3, 15);
    }

    void period()
    {
        QFETCH(QString, period);
        QFETCH(QDateTime, now);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        m_clock.m_now = now;
        const QStringList times{lastMillisecondOf(first.addDays(-1)), midnightOf(first), lastMillisecondOf(last),
                                midnightOf(last.addDays(1))};
        for (int i = 0; i < times.size(); ++i) {
            addClient(i + 1, QStringLiteral("Client %1").arg(i), times[i]);
            addOrder(i + 1, i + 1, times[i]);
            // Sent for acceptance at that time, a day after the deadline; ordered long before.
            file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, data_zlecenia, deadline, last_deadline, "
                                       "to_accept_date) VALUES (%1, %2, '1999-01-01T00:00:00.000', '%3', '%3', '%4')")
                            .arg(100 + i)
                            .arg(i + 1)
                            .arg(stored(QDateTime::fromString(times[i], Qt::ISODateWithMs).addDays(-1)), times[i]));
        }

        const QVariantMap figures = await(statistics().getStatistics(period));
        QCOMPARE(figures.value(keys::kNewOrders).toInt(), 2);
        QCOMPARE(figures.value(keys::kNewClients).toInt(), 2);
        QCOMPARE(figures.value(keys::kLateOrdersCount).toInt(), 2);
    }

    // Only orders that are not deleted, of a client row that exists and is not hidden, count.
    void countedOrders_leaveOutHiddenClientsAndDeletedOrders()
    {
        const QString march = stored(at(2024, 3, 2));
        addClient(1, QStringLiteral("Atelier"), march);
        addClient(2, QStringLiteral("Bistro"), march);
        addClient(3, QStringLiteral("Cukiernia"), march, 1);
        addOrder(1, 1, march);
        addOrder(2, 1, march);
        addOrder(3, 1, march);
        addOrder(4, 2, march, QStringLiteral("500"));
        addOrder(5, 3, march, QStringLiteral("1000"));    // hidden client
        addOrder(6, 1, march, QStringLiteral("1000"), 1); // deleted
        addOrder(7, 9, march, QStringLiteral("1000"));    // no client row
        file().exec(QStringLiteral("UPDATE zlecenie SET deadline = '2024-03-01T12:00:00.000', "
                                   "to_accept_date = '2024-03-02T12:00:00.000', included_in_statement = 0; "
                                   "UPDATE zlecenie SET included_in_statement = 1 WHERE id = 2; "
                                   "UPDATE zlecenie SET included_in_statement = NULL WHERE id = 3"));
        addOrder(8, 1, QStringLiteral("2024-03-05 rano")); // a date the database cannot read: in no period

        const QVariantMap figures = await(statistics().getStatistics(keys::kCurrentMonth));
        QCOMPARE(figures.value(keys::kNewOrders).toInt(), 4);
        QCOMPARE(figures.value(keys::kRevenueAmount).toDouble(), 800.0);
        QCOMPARE(figures.value(keys::kAverageOrderValue).toDouble(), 200.0);
        QCOMPARE(figures.value(keys::kMostFrequentClient).toString(), QStringLiteral("Atelier"));
        QCOMPARE(figures.value(keys::kMostFrequentClientId).toLongLong(), 1);
        QCOMPARE(figures.value(keys::kMostProfitableClient).toString(), QStringLiteral("Bistro"));
        QCOMPARE(figures.value(keys::kMostProfitableClientId).toLongLong(), 2);
        QCOMPARE(figures.value(keys::kLateOrdersCount).toInt(), 4);
        QCOMPARE(figures.value(keys::kNewClients).toInt(), 2);
        QCOMPARE(await(statistics().getNotIncludedOrdersCount()), 4); // 1, 3, 4 and 8, of any date
        QVariantMap month = figures;
        month.remove(keys::kRevenue);
        month.remove(keys::kOrders);
        month.remove(keys::kLateOrdersCount);
        QCOMPARE(await(statistics().getMonthlyStatisticsFor(at(2024, 3, 31))), month);
    }

    // The reference read of a short period takes its orders off the two date indexes, not by a pass over every order
    // of the register.
    void periodQuery_readsTheOrdersOffTheDateIndexes()
    {
        const QString plan =
            file().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + StatisticsQueries::periodSql()).join(QLatin1Char('\n'));
        QVERIFY2(plan.contains(QStringLiteral("zlecenie_by_date")), qPrintable(plan));
        QVERIFY2(plan.contains(QStringLiteral("zlecenie_by_accept_date")), qPrintable(plan));
        // All time reads nearly every order: one pass, no index.
        const QString allTime =
            file().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + StatisticsQueries::periodSql(false)).join('\n');
        QVERIFY2(!allTime.contains(QStringLiteral("zlecenie_by_date")), qPrintable(allTime));
        const StatisticsQueries::DayRange week = StatisticsQueries::periodDays(keys::kCurrentWeek, QDate(2024, 3, 15));
        const StatisticsQueries::DayRange all = StatisticsQueries::periodDays(keys::kAllTime, QDate(2024, 3, 15));
        QVERIFY(StatisticsQueries::isShortRange(week));
        QVERIFY(!StatisticsQueries::isShortRange(all));
    }

    // A long period (all time) is read from the totals, and the orders they leave out off the index of them: no
    // statement passes over every order.
    void longPeriodQuery_readsTheTotalsAndTheOrdersTheyLeaveOut()
    {
        const QStringList plan =
            file().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + StatisticsQueries::longPeriodSql());
        const QString text = plan.join(QLatin1Char('\n'));
        QVERIFY2(
            text.contains(QStringLiteral("SEARCH ") + tables::kOrderDayTotals + QStringLiteral(" USING PRIMARY KEY")),
            qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("USING INDEX ") + tables::kOrderOddDatesIndex), 3);
        for (const QString &step : plan)
            QVERIFY2(!step.endsWith(QStringLiteral("SCAN z")) && !step.contains(QStringLiteral("SCAN zlecenie ")) &&
                         !step.endsWith(QStringLiteral("SCAN ") + tables::kOrderDayTotals),
                     qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("COVERING INDEX ") + tables::kOrderDayTotalsByClient), qPrintable(text));
        // The pass over every order still reads the table itself, not an index and the table row by row.
        const QString onePass =
            file().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + StatisticsQueries::periodSql(false)).join('\n');
        QVERIFY2(!onePass.contains(QStringLiteral("USING INDEX")), qPrintable(onePass));
        const StatisticsQueries::DayRange all = StatisticsQueries::periodDays(keys::kAllTime, QDate(2024, 3, 15));
        const StatisticsQueries::DayRange month =
            StatisticsQueries::periodDays(keys::kCurrentMonth, QDate(2024, 3, 15));
        QCOMPARE(StatisticsQueries::periodSqlFor(all), StatisticsQueries::longPeriodSql());
        QCOMPARE(StatisticsQueries::periodSqlFor(month), StatisticsQueries::shortPeriodSql());
    }

    // A short period (the dashboard's month, week and previous month) reads the totals of its own days, a range of the
    // table, and neither the orders of the period nor the totals of every day client by client.
    void shortPeriodQuery_readsTheTotalsOfItsDays()
    {
        const QStringList plan =
            file().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + StatisticsQueries::shortPeriodSql());
        const QString text = plan.join(QLatin1Char('\n'));
        QCOMPARE(text.count(QStringLiteral("SEARCH ") + tables::kOrderDayTotals + QStringLiteral(" USING PRIMARY KEY")),
                 2);
        QCOMPARE(text.count(QStringLiteral("USING INDEX ") + tables::kOrderOddDatesIndex), 3);
        QVERIFY2(!text.contains(tables::kOrderDayTotalsByClient), qPrintable(text));
        for (const QString &step : plan)
            QVERIFY2(!step.endsWith(QStringLiteral("SCAN z")) && !step.contains(QStringLiteral("SCAN zlecenie")),
                     qPrintable(text));
    }

    // On a register of every kind of stored time (the program's, others the database reads, unreadable and missing
    // ones, before 2000, after today, on the ends of the period), ties of days, clients and costs, missing costs,
    // deleted, archived and hidden, orders of missing clients and in statements or not, changed after they were
    // written (dates, costs, clients, deleted and back, removed, a client hidden), the long period's statement reads
    // the rows the pass over every order reads, and the orders not in a statement are counted as every order looked
    // at counts them. Counts, keys and names are equal; revenues, summed in another order, to the last digits QCOMPARE
    // keeps.
    void longPeriod_readsWhatOnePassReads_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("all time") << 1u << QDate(2000, 1, 1) << QDate(2024, 3, 15);
        QTest::newRow("all time, another register") << 2u << QDate(2000, 1, 1) << QDate(2024, 3, 15);
        QTest::newRow("two years and more") << 3u << QDate(2021, 12, 31) << QDate(2024, 3, 15);
        QTest::newRow("whole years in the past") << 4u << QDate(2022, 1, 1) << QDate(2023, 12, 31);
        // The dashboard's short periods, read from the totals of their days: most orders on them, some on the days
        // just outside.
        QTest::newRow("a month to date") << 5u << QDate(2024, 3, 1) << QDate(2024, 3, 15);
        QTest::newRow("a whole leap February") << 6u << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("a week across the year's end") << 7u << QDate(2023, 12, 25) << QDate(2023, 12, 31);
        QTest::newRow("one day") << 8u << QDate(2024, 3, 15) << QDate(2024, 3, 15);
    }

    void longPeriod_readsWhatOnePassReads()
    {
        QFETCH(quint32, seed);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const std::shared_ptr<engine::Database> db = writeRandomRegister(seed, first, last);

        QVariantList range;
        for (const QString &value : StatisticsQueries::rangeValues({first, last}))
            range << value;
        const engine::Rows reference = await(db->rawQuery(StatisticsQueries::periodSql(false), range));
        const engine::Rows read =
            StatisticsQueries::mergedRows(await(db->rawQuery(StatisticsQueries::periodSqlFor({first, last}), range)));
        // The five visible clients' rows and, but over the longest periods, a row for every day.
        QVERIFY2(reference.size() > std::min<qint64>(100, first.daysTo(last) + 1 + 5),
                 "a register that gives every kind of row");
        QCOMPARE(read.size(), reference.size());
        for (qsizetype i = 0; i < reference.size(); ++i) {
            const engine::Row &expected = reference.at(i);
            const engine::Row &row = read.at(i);
            QCOMPARE(row.names(), expected.names());
            for (const QString &column : expected.names()) {
                const QVariant want = expected.value(column);
                const QVariant got = row.value(column);
                QCOMPARE(got.isNull(), want.isNull());
                if (column == QLatin1String("revenue") && !want.isNull())
                    QCOMPARE(got.toDouble(), want.toDouble());
                else
                    QCOMPARE(got, want);
            }
        }
        QVERIFY(reference.last().value(QStringLiteral("order_count")).toInt() > 0); // late orders among them
        // The totals the triggers kept through every change are the ones the orders give when counted anew.
        const QString totals = QStringLiteral("SELECT day, client_id, orders, costed, late, round(revenue, 6) FROM %1 "
                                              "ORDER BY day, client_id")
                                   .arg(tables::kOrderDayTotals);
        const QStringList kept = file().rows(totals);
        await(db->run([](engine::SqlExecutor &sql) {
            OrderTotalsSchema::rebuild(sql);
            return 0;
        }));
        QCOMPARE(kept, file().rows(totals));
        QVERIFY(kept.size() > 100);
        QCOMPARE(await(statistics().getNotIncludedOrdersCount()), file().scalar(kNotIncludedByOnePass).toInt());
        // So are the counts of orders not in a statement, added to and taken from at each change.
        const QString counts =
            QStringLiteral("SELECT client_id, orders FROM %1 ORDER BY client_id").arg(tables::kNotIncludedTotals);
        const QStringList keptCounts = file().rows(counts);
        await(db->run([](engine::SqlExecutor &sql) {
            NotIncludedTotalsSchema::rebuild(sql);
            return 0;
        }));
        QCOMPARE(keptCounts, file().rows(counts));
        QVERIFY(keptCounts.size() >= 6);
    }

    // The months read at once give each month's figures as reading that month alone gives them, on the same
    // register, with clients new in many months in every form of creation time.
    void monthsAtOnce_readWhatEachMonthReads_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("all time") << 1u << QDate(2000, 1, 1) << QDate(2024, 3, 15);
        QTest::newRow("two years and more") << 3u << QDate(2021, 12, 31) << QDate(2024, 3, 15);
        QTest::newRow("a leap February") << 6u << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    }
    void monthsAtOnce_readWhatEachMonthReads()
    {
        QFETCH(quint32, seed);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const std::shared_ptr<engine::Database> db = writeRandomRegister(seed, first, last);
        const qint64 span = std::max<qint64>(1, first.daysTo(last));
        for (int i = 0; i < 60; ++i) {
            const QDateTime created(first.addDays(i * span / 55 - 2), QTime((i * 7) % 24, (i * 13) % 60));
            addClient(100 + i, QStringLiteral("New %1").arg(i), timeLiteral(created, i).remove(u'\''), i % 7 == 0);
        }
        await(db->rawUpdate(QStringLiteral("UPDATE klient SET created_at = NULL WHERE created_at = 'NULL'")));

        const QList<QVariantMap> months = await(statistics().getMonthlyStatisticsBetween(first, last));
        QList<QDate> starts;
        for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1))
            starts << month;
        QCOMPARE(months.size(), starts.size());
        int newClients = 0;
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const QVariantMap alone = await(statistics().getMonthlyStatisticsFor(starts.at(i).startOfDay()));
            const QVariantMap &read = months.at(i);
            QCOMPARE(read.keys(), alone.keys());
            for (const QString &key : alone.keys()) {
                const QVariant want = alone.value(key);
                const QVariant got = read.value(key);
                if (want.typeId() == QMetaType::Double)
                    QVERIFY2(
                        qFuzzyCompare(1.0 + got.toDouble(), 1.0 + want.toDouble()) ||
                            (std::isnan(got.toDouble()) && std::isnan(want.toDouble())),
                        qPrintable(QStringLiteral("%1 %2: %3 against %4")
                                       .arg(starts.at(i).toString(Qt::ISODate), key, got.toString(), want.toString())));
                else
                    QVERIFY2(got == want, qPrintable(QStringLiteral("%1 %2: %3 against %4")
                                                         .arg(starts.at(i).toString(Qt::ISODate), key, got.toString(),
                                                              want.toString())));
            }
            newClients += alone.value(keys::kNewClients).toInt();
        }
        QVERIFY2(newClients > 10, "a register with new clients in many months");
    }

    void periodWithoutOrders_givesNeutralFigures()
    {
        addClient(1, QStringLiteral("Atelier"), stored(at(2024, 3, 2)));
        addOrder(1, 1, stored(at(2024, 3, 2)));

        const QVariantMap figures = await(statistics().getStatistics(keys::kPreviousMonth));
        QCOMPARE(figures.keys().size(), 12);
        QCOMPARE(figures.value(keys::kNewOrders), QVariant(0));
        QCOMPARE(figures.value(keys::kAverageOrderValue), QVariant(0.0));
        QCOMPARE(figures.value(keys::kRevenueAmount), QVariant(0.0));
        QCOMPARE(figures.value(keys::kRevenuePercent), QVariant(0.0));
        QCOMPARE(figures.value(keys::kMostFrequentClient), QVariant(keys::kNotAvailable));
        QCOMPARE(figures.value(keys::kMostProfitableClient), QVariant(keys::kNotAvailable));
        QVERIFY(figures.contains(keys::kMostFrequentClientId) && figures.value(keys::kMostFrequentClientId).isNull());
        QVERIFY(figures.contains(keys::kMostProfitableClientId) &&
                figures.value(keys::kMostProfitableClientId).isNull());
        QCOMPARE(figures.value(keys::kRevenue).toList().size(), 0);
        QCOMPARE(figures.value(keys::kOrders).toList().size(), 0);
        QCOMPARE(figures.value(keys::kLateOrdersCount), QVariant(0));
        QCOMPARE(figures.value(keys::kNewClients), QVariant(0));

        const QVariantMap monthly = await(statistics().getMonthlyStatisticsFor(at(2024, 2, 10)));
        QCOMPARE(monthly.keys(),
                 (QStringList{keys::kAverageOrderValue, keys::kMostFrequentClient, keys::kMostFrequentClientId,
                              keys::kMostProfitableClient, keys::kMostProfitableClientId, keys::kNewClients,
                              keys::kNewOrders, keys::kRevenueAmount, keys::kRevenuePercent}));
    }

    // The goal of the first user row. Without a row or with NULL it is 1 (the percentage is the revenue times 100);
    // zero or below, which the set-up stores when the user gives no goal, is no goal: the percentage is not a number
    // (NaN here), never a share of a made-up divisor.
    void goal_data()
    {
        QTest::addColumn<QStringList>("goals"); // of the user rows, in storage order
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<double>("percent"); // NaN: no percentage
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("no user row") << QStringList() << QStringLiteral("1500") << 150000.0;
        QTest::newRow("goal not set") << QStringList{"NULL"} << QStringLiteral("1500") << 150000.0;
        QTest::newRow("goal 1000") << QStringList{"1000"} << QStringLiteral("1500") << 150.0;
        QTest::newRow("first row only") << QStringList{"2000", "10"} << QStringLiteral("1500") << 75.0;
        QTest::newRow("goal 0") << QStringList{"0"} << QStringLiteral("1500") << none;
        QTest::newRow("goal 0, no revenue") << QStringList{"0"} << QStringLiteral("0") << none;
        QTest::newRow("goal below 0") << QStringList{"-500"} << QStringLiteral("1500") << none;
        QTest::newRow("first row without a goal") << QStringList{"0", "1000"} << QStringLiteral("1500") << none;
    }

    void goal()
    {
        QFETCH(QStringList, goals);
        QFETCH(QString, revenue);
        QFETCH(double, percent);
        for (const QString &goal : goals)
            file().exec(
                QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Me', %1)").arg(goal));
        addClient(1, QStringLiteral("Atelier"));
        addOrder(1, 1, stored(at(2024, 3, 2)), revenue);

        const QVariant current = await(statistics().getStatistics(keys::kCurrentMonth)).value(keys::kRevenuePercent);
        const QVariant monthly =
            await(statistics().getMonthlyStatisticsFor(at(2024, 3, 2))).value(keys::kRevenuePercent);
        for (const QVariant &figure : {current, monthly}) {
            QVERIFY(figure.isValid());
            if (std::isnan(percent))
                QVERIFY2(std::isnan(figure.toDouble()), qPrintable(figure.toString()));
            else
                QCOMPARE(figure.toDouble(), percent);
        }
    }

    void goal_thatIsNoNumberFails()
    {
        file().exec(QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Me', 'dużo')"));
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(statistics().getStatistics(keys::kCurrentMonth)));
    }

    // Late goes by the day the order was sent for acceptance, against its last deadline, else its deadline,
    // both as date-times. The period is March 2024 up to the 15th.
    void lateOrders_data()
    {
        QTest::addColumn<QString>("orderDate");
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<QString>("lastDeadline");
        QTest::addColumn<QString>("sentAt");
        QTest::addColumn<int>("late");
        const QString march = QStringLiteral("'2024-03-01T10:00:00.000'");
        QTest::newRow("after its deadline")
            << march << QStringLiteral("'2024-03-05T12:00:00.000'") << QStringLiteral("'2024-03-05T12:00:00.000'")
            << QStringLiteral("'2024-03-06T10:00:00.000'") << 1;
        QTest::newRow("deadline removed later")
            << march << QStringLiteral("NULL") << QStringLiteral("'2024-03-05T12:00:00.000'")
            << QStringLiteral("'2024-03-06T10:00:00.000'") << 1;
        QTest::newRow("last deadline before the deadline")
            << march << QStringLiteral("'2024-03-10T12:00:00.000'") << QStringLiteral("'2024-03-05T12:00:00.000'")
            << QStringLiteral("'2024-03-06T10:00:00.000'") << 1;
        QTest::newRow("a deadline and no last one")
            << march << QStringLiteral("'2024-03-05T12:00:00.000'") << QStringLiteral("NULL")
            << QStringLiteral("'2024-03-06T10:00:00.000'") << 1;
        QTest::newRow("same day, an hour late")
            << march << QStringLiteral("'2024-03-06T09:00:00.000'") << QStringLiteral("'2024-03-06T09:00:00.000'")
            << QStringLiteral("'2024-03-06T10:00:00.000'") << 1;
        QTest::newRow("on time") << march << QStringLiteral("'2024-03-07T12:00:00.000'")
                                 << QStringLiteral("'2024-03-07T12:00:00.000'")
                                 << QStringLiteral("'2024-03-06T10:00:00.000'") << 0;
        QTest::newRow("no deadline") << march << QStringLiteral("NULL") << QStringLiteral("NULL")
                                     << QStringLiteral("'2024-03-06T10:00:00.000'") << 0;
        QTest::newRow("never sent") << march << QStringLiteral("'2024-03-05T12:00:00.000'")
                                    << QStringLiteral("'2024-03-05T12:00:00.000'") << QStringLiteral("NULL") << 0;
        QTest::newRow("ordered before the period, sent in it")
            << QStringLiteral("'2024-01-10T10:00:00.000'") << QStringLiteral("'2024-02-05T12:00:00.000'")
            << QStringLiteral("'2024-02-05T12:00:00.000'") << QStringLiteral("'2024-03-01T08:00:00.000'") << 1;
        QTest::newRow("ordered in the period, sent before it")
            << march << QStringLiteral("'2024-02-05T12:00:00.000'") << QStringLiteral("'2024-02-05T12:00:00.000'")
            << QStringLiteral("'2024-02-29T08:00:00.000'") << 0;
    }

    void lateOrders()
    {
        QFETCH(QString, orderDate);
        QFETCH(QString, deadline);
        QFETCH(QString, lastDeadline);
        QFETCH(QString, sentAt);
        QFETCH(int, late);
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (klient_id, data_zlecenia, deadline, last_deadline, "
                                   "to_accept_date) VALUES (1, %1, %2, %3, %4)")
                        .arg(orderDate, deadline, lastDeadline, sentAt));

        QCOMPARE(await(statistics().getStatistics(keys::kCurrentMonth)).value(keys::kLateOrdersCount).toInt(), late);
    }

    // One point per day with orders: x the day's local midnight (UTC+1 before the clock change of 31 March,
    // UTC+2 after it), y the running revenue or the day's count.
    void series_cumulativeRevenueAndDailyOrders()
    {
        m_clock.m_now = at(2024, 4, 15);
        addClient(1, QStringLiteral("Atelier"));
        addOrder(1, 1, stored(at(2024, 3, 1, 9)), QStringLiteral("100"));
        addOrder(2, 1, stored(at(2024, 3, 1, 23, 59)), QStringLiteral("50"));
        addOrder(3, 1, stored(at(2024, 3, 3)), QStringLiteral("200"));
        addOrder(4, 1, stored(at(2024, 3, 3)), QStringLiteral("NULL"));
        addOrder(5, 1, stored(at(2024, 4, 1, 0, 0)), QStringLiteral("25"));

        const QVariantMap figures = await(statistics().getStatistics(keys::kAllTime));
        const qint64 first = utcMs("2024-02-29T23:00:00Z");
        const qint64 third = utcMs("2024-03-02T23:00:00Z");
        const qint64 april = utcMs("2024-03-31T22:00:00Z");
        QCOMPARE(points(figures.value(keys::kRevenue)),
                 (QStringList{QStringLiteral("%1:150").arg(first), QStringLiteral("%1:350").arg(third),
                              QStringLiteral("%1:375").arg(april)}));
        QCOMPARE(points(figures.value(keys::kOrders)),
                 (QStringList{QStringLiteral("%1:2").arg(first), QStringLiteral("%1:2").arg(third),
                              QStringLiteral("%1:1").arg(april)}));
        QCOMPARE(figures.value(keys::kAverageOrderValue).toDouble(), 375.0 / 4);
    }

    // The calendar month of the date, its last day included and the first of the next excluded. Each order
    // has a client created at the same time, so orders and new clients agree.
    void monthly_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("orders");
        QTest::newRow("March from its middle") << at(2024, 3, 15) << 2;
        QTest::newRow("March at its last millisecond") << QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)) << 2;
        QTest::newRow("leap February") << at(2024, 2, 1, 0) << 1;
        QTest::newRow("December") << at(2023, 12, 31) << 1;
        QTest::newRow("April") << at(2024, 4, 30) << 1;
        QTest::newRow("May") << at(2024, 5, 1) << 0;
    }

    void monthly()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, orders);
        const QStringList times{lastMillisecondOf(QDate(2023, 12, 31)), midnightOf(QDate(2024, 1, 1)),
                                lastMillisecondOf(QDate(2024, 2, 29)),  midnightOf(QDate(2024, 3, 1)),
                                lastMillisecondOf(QDate(2024, 3, 31)),  midnightOf(QDate(2024, 4, 1))};
        for (int i = 0; i < times.size(); ++i) {
            addClient(i + 1, QStringLiteral("Client %1").arg(i), times[i]);
            addOrder(i + 1, i + 1, times[i]);
        }

        const QVariantMap figures = await(statistics().getMonthlyStatisticsFor(date));
        QCOMPARE(figures.value(keys::kNewOrders).toInt(), orders);
        QCOMPARE(figures.value(keys::kNewClients).toInt(), orders);
        QCOMPARE(figures.value(keys::kRevenueAmount).toDouble(), 100.0 * orders);
    }

    // The earlier of the first order (deleted ones and hidden clients included) and the first client.
    void firstOrderDate_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QDateTime>("first"); // invalid: none
        QTest::newRow("empty database") << QString() << QDateTime();
        QTest::newRow("a deleted order of a hidden client")
            << QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'A', 1);"
                              "INSERT INTO zlecenie (klient_id, data_zlecenia, is_deleted) VALUES "
                              "(1, '2024-03-01T10:00:00.000', 0), (1, '2023-05-02T08:15:00.000', 1)")
            << at(2023, 5, 2, 8, 15);
        QTest::newRow("a client before any order")
            << QStringLiteral("INSERT INTO klient (id, nazwa, created_at) VALUES (1, 'A', '2022-01-01T09:30:00.000'), "
                              "(2, 'B', NULL);"
                              "INSERT INTO zlecenie (klient_id, data_zlecenia) VALUES (1, '2024-03-01T10:00:00.000')")
            << at(2022, 1, 1, 9, 30);
        QTest::newRow("clients only") << QStringLiteral("INSERT INTO klient (id, nazwa, created_at) VALUES "
                                                        "(1, 'A', '2024-02-03T11:00:00.000')")
                                      << at(2024, 2, 3, 11);
        // Valid text that names no local time: read past the skipped hour, as the first time after it.
        QTest::newRow("an order in the hour the clocks skip")
            << QStringLiteral("INSERT INTO klient (id, nazwa, created_at) VALUES (1, 'A', '2024-04-02T09:00:00.000');"
                              "INSERT INTO zlecenie (klient_id, data_zlecenia) VALUES (1, '2024-03-31T02:30:00.000')")
            << at(2024, 3, 31, 3, 30);
        QTest::newRow("a client made in the hour the clocks skip")
            << QStringLiteral("INSERT INTO klient (id, nazwa, created_at) VALUES (1, 'A', '2024-03-31T02:05');"
                              "INSERT INTO zlecenie (klient_id, data_zlecenia) VALUES (1, '2024-03-31T03:10:00.000')")
            << at(2024, 3, 31, 3, 5);
        QTest::newRow("an order in the hour the clocks repeat: its first pass")
            << QStringLiteral("INSERT INTO klient (id, nazwa, created_at) VALUES (1, 'A', NULL);"
                              "INSERT INTO zlecenie (klient_id, data_zlecenia) VALUES (1, '2024-10-27T02:30:00.000')")
            << QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC);
    }

    void firstOrderDate()
    {
        QFETCH(QString, fixture);
        QFETCH(QDateTime, first);
        if (!fixture.isEmpty())
            file().exec(fixture);

        const std::optional<QDateTime> found = await(statistics().getFirstOrderDate());
        QCOMPARE(found.has_value(), first.isValid());
        if (found)
            QCOMPARE(*found, first);
    }

    void firstOrderDate_unreadableTimeFails()
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (klient_id, data_zlecenia) VALUES (1, 'wczoraj')"));
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(statistics().getFirstOrderDate()));
    }
};

QUORVEL_TEST_MAIN(TestStatisticsQueries)
#include "tst_statistics_queries.moc"
