#include "app/orders/deadlines/deadline_list_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

#include <ctime>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = quorvel::app::deadline_list_rules;

namespace {
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

DeadlineItem itemDue(const QDateTime &deadline)
{
    DeadlineItem item;
    item.deadline = deadline;
    return item;
}

engine::Row row(const QVariant &deadline, const QVariant &clientId, const QVariant &number, const QVariant &client,
                const QVariant &description)
{
    engine::Row row;
    row.insert(QStringLiteral("deadline"), deadline);
    row.insert(QStringLiteral("klient_id"), clientId);
    row.insert(QStringLiteral("numer_zlecenia"), number);
    row.insert(QStringLiteral("nazwa"), client);
    row.insert(QStringLiteral("opis_zlecenia"), description);
    row.insert(QStringLiteral("sciezka_katalogu"), QVariant());
    return row;
}
} // namespace

class TestDeadlineListRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Clocks here go forward on 31 March 2024 (a 23-hour day) and back on 27 October 2024 (25 hours).
        qputenv("TZ", "Europe/Warsaw");
        tzset();
        QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid());
    }

    // Whole calendar days between the dates, whatever the hours and the length of the days between.
    void daysRemaining_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<int>("days");
        QTest::newRow("later today") << at(2026, 3, 10, 13, 0) << at(2026, 3, 10, 14, 0) << 0;
        QTest::newRow("earlier today") << at(2026, 3, 10, 13, 0) << at(2026, 3, 10, 8, 0) << 0;
        QTest::newRow("yesterday") << at(2026, 3, 10, 0, 5) << at(2026, 3, 9, 23, 55) << -1;
        QTest::newRow("tomorrow, minutes away") << at(2026, 3, 10, 23, 50) << at(2026, 3, 11, 0, 5) << 1;
        QTest::newRow("in three days") << at(2026, 3, 10, 23, 59) << at(2026, 3, 13, 0, 0) << 3;
        QTest::newRow("two days ago") << at(2026, 3, 10, 0, 0) << at(2026, 3, 8, 23, 59) << -2;
        // Midnight to midnight over the 23-hour day is less than 24 hours, yet a whole day.
        QTest::newRow("over the spring change") << at(2024, 3, 31, 0, 30) << at(2024, 4, 1, 0, 10) << 1;
        QTest::newRow("a week over the spring change") << at(2024, 3, 25, 9, 0) << at(2024, 4, 2, 9, 0) << 8;
        QTest::newRow("back over the spring change") << at(2024, 4, 1, 9, 0) << at(2024, 3, 31, 9, 0) << -1;
        QTest::newRow("over the autumn change") << at(2024, 10, 27, 0, 30) << at(2024, 10, 28, 9, 0) << 1;
        QTest::newRow("back over the autumn change") << at(2024, 10, 28, 9, 0) << at(2024, 10, 20, 9, 0) << -8;
    }
    void daysRemaining()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, deadline);
        QFETCH(int, days);
        QCOMPARE(itemDue(deadline).daysRemaining(now), days);
    }

    // A deadline of 14:00 seen at several times, and what the row's time and pulse are then.
    void timeLeftAndPulse_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pulse");
        const QDateTime two = at(2026, 3, 10, 14, 0);
        const int none = int(rules::Pulse::none);
        const int green = int(rules::Pulse::approaching);
        const int red = int(rules::Pulse::imminent);
        QTest::newRow("13:00") << at(2026, 3, 10, 13, 0) << two << QStringLiteral("1h 00min") << green;
        QTest::newRow("13:10") << at(2026, 3, 10, 13, 10) << two << QStringLiteral("50 min") << none;
        QTest::newRow("13:30") << at(2026, 3, 10, 13, 30) << two << QStringLiteral("30 min") << green;
        QTest::newRow("13:35") << at(2026, 3, 10, 13, 35) << two << QStringLiteral("25 min") << green;
        QTest::newRow("13:40") << at(2026, 3, 10, 13, 40) << two << QStringLiteral("20 min") << green;
        QTest::newRow("13:44") << at(2026, 3, 10, 13, 44) << two << QStringLiteral("16 min") << none;
        QTest::newRow("13:45") << at(2026, 3, 10, 13, 45) << two << QStringLiteral("15 min") << red;
        QTest::newRow("13:50") << at(2026, 3, 10, 13, 50) << two << QStringLiteral("10 min") << red;
        QTest::newRow("13:59") << at(2026, 3, 10, 13, 59) << two << QStringLiteral("1 min") << red;
        QTest::newRow("13:59:30") << at(2026, 3, 10, 13, 59, 30) << two << QStringLiteral("0 min") << none;
        QTest::newRow("14:03") << at(2026, 3, 10, 14, 3) << two << QStringLiteral("-3 min") << none;
        QTest::newRow("11:55") << at(2026, 3, 10, 11, 55) << two << QStringLiteral("2h 05min") << none;
        QTest::newRow("15:05:59") << at(2026, 3, 10, 15, 5, 59) << two << QStringLiteral("-1h 05min") << none;
        QTest::newRow("the day before, 13:00") << at(2026, 3, 9, 13, 0) << two << QStringLiteral("25h 00min") << none;
    }
    void timeLeftAndPulse()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, deadline);
        QFETCH(QString, text);
        QFETCH(int, pulse);
        QCOMPARE(rules::formatTimeRemaining(deadline, now), text);
        const std::optional<int> minutes = rules::minutesLeftToday(itemDue(deadline), now);
        QCOMPARE(minutes ? int(rules::pulseFor(*minutes)) : int(rules::Pulse::none), pulse);
    }

    // Grouped by day, then by client, in the order they first come; rows without ids are left out.
    void itemsFromRows()
    {
        const engine::Rows rows = engine::Rows()
                                  << row("2026-03-12T10:00:00.000", 1, 1, "Atelier", "Ulotka")
                                  << row("2026-03-11T09:00:00.000", 2, 1, "Studio", "Logo")
                                  << row("2026-03-12T08:00:00.000", 2, 2, "Studio", QVariant())
                                  << row("2026-03-12T18:00:00.000", 1, 2, "Atelier", "Plakat")
                                  << row("2026-03-11T12:00:00.000", QVariant(), 3, "Atelier", "Bez klienta")
                                  << row("2026-03-11T12:00:00.000", 1, QVariant(), "Atelier", "Bez numeru")
                                  << row("2026-03-11T15:00:00.000", 3, 1, QVariant(), "Wizytówki");
        const QList<DeadlineItem> items = rules::itemsFromRows(rows, QStringLiteral("Unknown client"));
        QStringList shown;
        for (const DeadlineItem &item : items)
            shown << QStringLiteral("%1/%2 %3 %4 %5")
                         .arg(item.clientId)
                         .arg(item.orderNumber)
                         .arg(item.deadline.toString(Qt::ISODate), item.clientName, item.description);
        QCOMPARE(shown, QStringList() << "1/1 2026-03-12T10:00:00 Atelier Ulotka"
                                      << "1/2 2026-03-12T18:00:00 Atelier Plakat"
                                      << "2/2 2026-03-12T08:00:00 Studio "
                                      << "2/1 2026-03-11T09:00:00 Studio Logo"
                                      << "3/1 2026-03-11T15:00:00 Unknown client Wizytówki");

        // Nearest day first, each day's items in their order.
        const QList<DeadlineItem> sorted = rules::sortedByDaysRemaining(items, at(2026, 3, 10, 12, 0));
        QCOMPARE(sorted.mid(0, 2), items.mid(3, 2));
        QCOMPARE(sorted.mid(2), items.mid(0, 3));

        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            rules::itemsFromRows(engine::Rows() << row("next Friday", 1, 1, "Atelier", "Ulotka"), QString()));
    }

    // A deadline stored in the hour the clocks skip is due at the first time after it; the list does not fail.
    void itemsFromRows_timeInTheSkippedHour()
    {
        const QList<DeadlineItem> items = rules::itemsFromRows(
            engine::Rows() << row("2024-03-31T02:30:00.000", 1, 1, "Atelier", "Ulotka"), QString());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().deadline, at(2024, 3, 31, 3, 30));
        QCOMPARE(items.first().daysRemaining(at(2024, 3, 30, 12, 0)), 1);
    }
};

QUORVEL_TEST_MAIN(TestDeadlineListRules)
#include "tst_deadline_list_rules.moc"
