#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/deadline_queries.h"
#include "app/data/stores/order_queries.h"
#include "tests/support/await.h"
#include "tests/support/scoped_local_zone.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

#include <ctime>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

class TestDeadlineQueries : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    std::unique_ptr<DatabaseHelper> m_helper;

    SqliteFile file() const { return SqliteFile(m_helper->databaseFilePath()); }
    DeadlineQueries &queries() { return m_helper->deadlineQueries(); }

    void addClient(qint64 id, const QString &name, int hidden = 0)
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (%1, '%2', %3)")
                        .arg(id)
                        .arg(name)
                        .arg(hidden));
    }
    // `deadline` and `description` are SQL literals ('text' or NULL).
    void addOrder(qint64 id, qint64 clientId, const QString &deadline,
                  const QString &description = QStringLiteral("'Ulotka'"), int closed = 0, int deleted = 0,
                  int finished = 0)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, deadline, opis_zlecenia, is_closed, "
                                   "is_deleted, is_finish) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                        .arg(id)
                        .arg(clientId)
                        .arg(deadline, description)
                        .arg(closed)
                        .arg(deleted)
                        .arg(finished));
    }

private slots:
    void initTestCase()
    {
        // A zone whose clocks went forward at midnight (4 Nov 2018, 15 Oct 2017): those days have no 00:00.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        QVERIFY(!QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid());
    }

    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/deadlines%1").arg(++m_counter);
        m_helper = std::make_unique<DatabaseHelper>();
        m_helper->setDatabasePath(m_folder);
        await(m_helper->database());
        addClient(1, QStringLiteral("Atelier"));
        addClient(2, QStringLiteral("Ukryty"), 1);
    }

    void cleanup() { await(m_helper->closeConnection()); }

    void whichOrders_data()
    {
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<int>("closed");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("finished");
        QTest::addColumn<bool>("inCalendar");
        QTest::addColumn<bool>("inCommandCenter");
        // The deadlines list reads the same orders as the calendar.

        const QString due = QStringLiteral("'2024-03-05T09:00:00.000'");
        QTest::newRow("open") << qint64(1) << due << 0 << 0 << 0 << true << true;
        QTest::newRow("open, no deadline") << qint64(1) << QStringLiteral("NULL") << 0 << 0 << 0 << false << true;
        QTest::newRow("closed, not finished") << qint64(1) << due << 1 << 0 << 0 << true << false;
        QTest::newRow("finished and closed") << qint64(1) << due << 1 << 0 << 1 << false << false;
        QTest::newRow("finished, not closed") << qint64(1) << due << 0 << 0 << 1 << false << true;
        QTest::newRow("deleted") << qint64(1) << due << 0 << 1 << 0 << false << false;
        QTest::newRow("hidden client") << qint64(2) << due << 0 << 0 << 0 << false << false;
        QTest::newRow("client row gone") << qint64(9) << due << 0 << 0 << 0 << false << false;
    }

    void whichOrders()
    {
        QFETCH(qint64, clientId);
        QFETCH(QString, deadline);
        QFETCH(int, closed);
        QFETCH(int, deleted);
        QFETCH(int, finished);
        QFETCH(bool, inCalendar);
        QFETCH(bool, inCommandCenter);

        addOrder(1, clientId, deadline, QStringLiteral("'Ulotka'"), closed, deleted, finished);
        QCOMPARE(!await(queries().getDeadlines()).isEmpty(), inCalendar);
        QCOMPARE(await(queries().getDeadlinesWithPaths()).size(), inCalendar ? 1 : 0);
        QCOMPARE(await(queries().getOpenOrdersWithClientInfo()).size(), inCommandCenter ? 1 : 0);
    }

    void deadlines_groupByDayThenClient()
    {
        addClient(3, QStringLiteral("Studio"));
        addOrder(1, 1, QStringLiteral("'2024-03-05T09:00:00.000'"), QStringLiteral("'Ulotka'"));
        addOrder(2, 3, QStringLiteral("'2024-03-05T12:00:00.000'"), QStringLiteral("NULL"));
        addOrder(3, 1, QStringLiteral("'2024-03-05T17:00:00.000'"), QStringLiteral("'Plakat'"));
        addOrder(4, 1, QStringLiteral("'2024-03-06'"), QStringLiteral("'Wizytówki'"));
        addOrder(5, 1, QStringLiteral("'2028-02-29T23:59:59.999'"), QStringLiteral("'Baner'"));

        DeadlineQueries::Deadlines expected;
        expected[QDateTime(QDate(2024, 3, 5), QTime(0, 0))] = DeadlineQueries::DeadlinesByClient{
            {QStringLiteral("Atelier"), QStringList{QStringLiteral("Ulotka"), QStringLiteral("Plakat")}},
            {QStringLiteral("Studio"), QStringList{QString()}}};
        expected[QDateTime(QDate(2024, 3, 6), QTime(0, 0))][QStringLiteral("Atelier")] << QStringLiteral("Wizytówki");
        expected[QDateTime(QDate(2028, 2, 29), QTime(0, 0))][QStringLiteral("Atelier")] << QStringLiteral("Baner");
        QCOMPARE(await(queries().getDeadlines()), expected);

        // A calendar of some days gets every day with deadlines, but the descriptions of its own days alone.
        const DeadlineQueries::DeadlineCalendar calendar =
            await(queries().getDeadlineCalendar(QDate(2024, 3, 6), QDate(2024, 4, 7)));
        QCOMPARE(calendar.days, (QSet<QDate>{QDate(2024, 3, 5), QDate(2024, 3, 6), QDate(2028, 2, 29)}));
        QCOMPARE(calendar.descriptions.keys(), QList<QDateTime>{QDateTime(QDate(2024, 3, 6), QTime(0, 0))});
        QCOMPARE(calendar.descriptions.first(), expected.value(QDateTime(QDate(2024, 3, 6), QTime(0, 0))));
    }

    // The deadlines the start reads (the dashboard's calendar and list, the overdue check) come off the index of the
    // orders that have one, not from a pass over every order of the register.
    void startReads_takeTheDeadlinesIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("calendar and list") << DeadlineQueries::deadlinesSql();
        QTest::newRow("overdue check") << OrderQueries::openDeadlinesSql().replace(QLatin1Char('?'), QLatin1Char('0'));
    }

    void startReads_takeTheDeadlinesIndex()
    {
        QFETCH(QString, sql);
        const QStringList plan = file().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        const QString text = plan.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("SEARCH z USING INDEX ") + tables::kOrderDeadlinesIndex),
                 qPrintable(text));
        for (const QString &step : plan)
            QVERIFY2(!step.contains(QStringLiteral("SCAN z")), qPrintable(text));
    }

    // Read off that index, the orders still come in the order they were stored, not by the time of their deadline.
    void deadlines_keepTheOrdersStorageOrder()
    {
        addOrder(1, 1, QStringLiteral("'2024-03-05T17:00:00.000'"), QStringLiteral("'Plakat'"));
        addOrder(2, 1, QStringLiteral("'2024-03-05T09:00:00.000'"), QStringLiteral("'Ulotka'"));
        addOrder(3, 1, QStringLiteral("'2024-03-04T09:00:00.000'"), QStringLiteral("'Baner'"));
        const DeadlineQueries::Deadlines deadlines = await(queries().getDeadlines());
        QCOMPARE(deadlines.value(QDateTime(QDate(2024, 3, 5), QTime(0, 0))).value(QStringLiteral("Atelier")),
                 (QStringList{QStringLiteral("Plakat"), QStringLiteral("Ulotka")}));
        QStringList stored;
        for (const engine::Row &row : await(queries().getDeadlinesWithPaths()))
            stored << row.value(QStringLiteral("opis_zlecenia")).toString();
        QCOMPARE(stored, (QStringList{QStringLiteral("Plakat"), QStringLiteral("Ulotka"), QStringLiteral("Baner")}));
    }

    void deadlines_dayWithoutMidnightKeepsItsOwnKey()
    {
        addOrder(1, 1, QStringLiteral("'2018-11-04T10:00:00.000'"), QStringLiteral("'Ulotka'"));
        addOrder(2, 1, QStringLiteral("'2017-10-15T10:00:00.000'"), QStringLiteral("'Plakat'"));

        const DeadlineQueries::Deadlines deadlines = await(queries().getDeadlines());
        QCOMPARE(deadlines.size(), 2);
        for (auto day = deadlines.cbegin(); day != deadlines.cend(); ++day)
            QVERIFY(day.key().isValid());
        QCOMPARE(deadlines.firstKey().date(), QDate(2017, 10, 15));
        QCOMPARE(deadlines.lastKey(), QDateTime(QDate(2018, 11, 4), QTime(1, 0)));
    }

    // Deadlines stored in the hour the clocks skip (valid text naming no local time) and in the hour they repeat
    // are on the days they name; the calendar does not fail.
    void deadlines_inTheHoursOfAClockChange()
    {
        const tests::ScopedLocalZone warsaw("Europe/Warsaw");
        QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid());
        addOrder(1, 1, QStringLiteral("'2024-03-31T02:30'"), QStringLiteral("'Ulotka'"));
        addOrder(2, 1, QStringLiteral("'2024-03-31T02:59:59.999'"), QStringLiteral("'Baner'"));
        addOrder(3, 1, QStringLiteral("'2024-10-27T02:30:00.000'"), QStringLiteral("'Plakat'"));

        DeadlineQueries::Deadlines expected;
        expected[QDateTime(QDate(2024, 3, 31), QTime(0, 0))][QStringLiteral("Atelier")] << QStringLiteral("Ulotka")
                                                                                        << QStringLiteral("Baner");
        expected[QDateTime(QDate(2024, 10, 27), QTime(0, 0))][QStringLiteral("Atelier")] << QStringLiteral("Plakat");
        QCOMPARE(await(queries().getDeadlines()), expected);
    }

    void deadlines_failOnAnUnreadableDeadline()
    {
        addOrder(1, 1, QStringLiteral("'2024-03-05T09:00:00.000'"));
        addOrder(2, 1, QStringLiteral("'next Friday'"));
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(queries().getDeadlines()));
    }

    void deadlinesWithPaths_giveTheStoredValuesAndTheClient()
    {
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, opis_zlecenia, numer_zlecenia, deadline, sciezka_katalogu) VALUES "
            "(7, 1, NULL, 14, 'next Friday', '/k/Atelier/14')"));

        const engine::Rows rows = await(queries().getDeadlinesWithPaths());
        QCOMPARE(rows.size(), 1);
        const QVariantMap expected{{QStringLiteral("deadline"), QStringLiteral("next Friday")},
                                   {QStringLiteral("klient_id"), 1},
                                   {QStringLiteral("numer_zlecenia"), 14},
                                   {QStringLiteral("nazwa"), QStringLiteral("Atelier")},
                                   {QStringLiteral("opis_zlecenia"), QVariant()},
                                   {QStringLiteral("sciezka_katalogu"), QStringLiteral("/k/Atelier/14")}};
        QCOMPARE(rows.first().keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(rows.first().value(it.key()).toString(), it.value().toString());
        QVERIFY(rows.first().value(QStringLiteral("opis_zlecenia")).isNull());
    }

    void openOrders_giveTheStoredValuesAndTheClient()
    {
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, opis_zlecenia, data_zlecenia, cena, nazwisko_osoby_zamawiajacej, "
            "ilosc_sesji_poprawkowych, numer_zlecenia, deadline, last_deadline, to_accept, to_accept_date, "
            "sciezka_katalogu, notatka) VALUES (7, 1, 'Ulotka', '2024-03-01T10:00:00.000', 120.5, 'Ewa', 2, 14, "
            "'2024-03-05T09:00:00.000', NULL, 1, '2024-03-04T08:00:00.000', '/k/Atelier/14', 'x')"));

        const engine::Rows rows = await(queries().getOpenOrdersWithClientInfo());
        QCOMPARE(rows.size(), 1);
        const QVariantMap expected{{QStringLiteral("id"), 7},
                                   {QStringLiteral("klient_id"), 1},
                                   {QStringLiteral("opis_zlecenia"), QStringLiteral("Ulotka")},
                                   {QStringLiteral("data_zlecenia"), QStringLiteral("2024-03-01T10:00:00.000")},
                                   {QStringLiteral("cena"), 120.5},
                                   {QStringLiteral("klient_nazwa"), QStringLiteral("Atelier")},
                                   {QStringLiteral("nazwisko_osoby_zamawiajacej"), QStringLiteral("Ewa")},
                                   {QStringLiteral("ilosc_sesji_poprawkowych"), 2},
                                   {QStringLiteral("numer_zlecenia"), 14},
                                   {QStringLiteral("is_deleted"), 0},
                                   {QStringLiteral("is_closed"), 0},
                                   {QStringLiteral("deadline"), QStringLiteral("2024-03-05T09:00:00.000")},
                                   {QStringLiteral("last_deadline"), QVariant()},
                                   {QStringLiteral("to_accept"), 1},
                                   {QStringLiteral("to_accept_date"), QStringLiteral("2024-03-04T08:00:00.000")},
                                   {QStringLiteral("is_finish"), 0},
                                   {QStringLiteral("sciezka_katalogu"), QStringLiteral("/k/Atelier/14")},
                                   {QStringLiteral("is_hidden"), 0}};
        QCOMPARE(rows.first().keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(rows.first().value(it.key()).toString(), it.value().toString());
        QVERIFY(rows.first().value(QStringLiteral("last_deadline")).isNull());
    }
};

QUORVEL_TEST_MAIN(TestDeadlineQueries)
#include "tst_deadline_queries.moc"
