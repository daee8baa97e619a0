#include "app/core/local_zone.h"
#include "app/core/stored_date_time.h"
#include "tests/support/scoped_local_zone.h"
#include "tests/support/test_environment.h"

#include <ctime>

using namespace quorvel::app;

class TestStoredDateTime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Clocks go forward at 02:00 on 31 March 2024 (02:00-02:59 never happens) and back at 03:00 on 27 October
        // 2024 (02:00-02:59 happens twice).
        qputenv("TZ", "Europe/Warsaw");
        tzset();
        QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: the text reads as nothing
        QTest::addColumn<QTime>("wallTime");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<bool>("hasOffset");
        QTest::addColumn<QString>("localInstant"); // instant() in local time, as ISO text

        const QDate gapDay(2024, 3, 31);
        const QDate autumnDay(2024, 10, 27);
        QTest::newRow("skipped hour") << "2024-03-31T02:30" << gapDay << QTime(2, 30) << true << false
                                      << "2024-03-31T03:30:00.000";
        QTest::newRow("skipped hour, milliseconds") << "2024-03-31T02:30:15.250" << gapDay << QTime(2, 30, 15, 250)
                                                    << true << false << "2024-03-31T03:30:15.250";
        QTest::newRow("skipped hour, blank separator")
            << "2024-03-31 02:00:00" << gapDay << QTime(2, 0) << true << false << "2024-03-31T03:00:00.000";
        QTest::newRow("just before the gap") << "2024-03-31T01:59:59.999" << gapDay << QTime(1, 59, 59, 999) << true
                                             << false << "2024-03-31T01:59:59.999";
        QTest::newRow("just after the gap")
            << "2024-03-31T03:00" << gapDay << QTime(3, 0) << true << false << "2024-03-31T03:00:00.000";
        QTest::newRow("repeated hour") << "2024-10-27T02:30:00.000" << autumnDay << QTime(2, 30) << true << false
                                       << "2024-10-27T02:30:00.000";
        QTest::newRow("plain date") << "2024-03-05" << QDate(2024, 3, 5) << QTime(0, 0) << false << false
                                    << "2024-03-05T00:00:00.000";
        QTest::newRow("plain date on the gap day")
            << "2024-03-31" << gapDay << QTime(0, 0) << false << false << "2024-03-31T00:00:00.000";
        QTest::newRow("minutes") << "2024-03-05T09:07" << QDate(2024, 3, 5) << QTime(9, 7) << true << false
                                 << "2024-03-05T09:07:00.000";
        QTest::newRow("seconds") << "2024-03-05T09:07:30" << QDate(2024, 3, 5) << QTime(9, 7, 30) << true << false
                                 << "2024-03-05T09:07:30.000";
        QTest::newRow("milliseconds") << "2024-03-05T09:07:30.123" << QDate(2024, 3, 5) << QTime(9, 7, 30, 123) << true
                                      << false << "2024-03-05T09:07:30.123";
        QTest::newRow("blanks around") << "  2024-03-05T09:07:30.123\n"
                                       << QDate(2024, 3, 5) << QTime(9, 7, 30, 123) << true << false
                                       << "2024-03-05T09:07:30.123";
        // With an offset the wall time is that of the offset, never a gap; the instant is exact.
        QTest::newRow("UTC in the skipped hour")
            << "2024-03-31T02:30:00.000Z" << gapDay << QTime(2, 30) << true << true << "2024-03-31T04:30:00.000";
        QTest::newRow("offset") << "2024-03-05T09:00:00+03:00" << QDate(2024, 3, 5) << QTime(9, 0) << true << true
                                << "2024-03-05T07:00:00.000";
        QTest::newRow("negative offset") << "2024-03-05T09:00:00.000-05:30" << QDate(2024, 3, 5) << QTime(9, 0) << true
                                         << true << "2024-03-05T15:30:00.000";

        const QDate none;
        const QTime noTime;
        for (const char *garbage : {"", "   ", "yesterday", "03.12.2026", "2024-02-30", "2024-13-01", "2024-3-5",
                                    "2024-03-05T25:00", "2024-03-05T09:60", "2024-03-05T", "2024-03-05Tnine",
                                    "2024-03-05T09:00+", "2024-03-05T09:00+25:00", "2024-03-05X09:00", "20240305"})
            QTest::newRow(qPrintable(QStringLiteral("garbage \"%1\"").arg(QLatin1String(garbage))))
                << QString::fromLatin1(garbage) << none << noTime << false << false << QString();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, wallTime);
        QFETCH(bool, hasTime);
        QFETCH(bool, hasOffset);
        QFETCH(QString, localInstant);

        const std::optional<StoredDateTime> read = StoredDateTime::parse(text);
        QCOMPARE(read.has_value(), date.isValid());
        if (!read)
            return;
        QCOMPARE(read->date(), date);
        QCOMPARE(read->wallTime(), wallTime);
        QCOMPARE(read->hasTime(), hasTime);
        QCOMPARE(read->hasOffset(), hasOffset);
        QVERIFY(read->instant().isValid());
        QCOMPARE(read->instant().toLocalTime().toString(Qt::ISODateWithMs), localInstant);
        QCOMPARE(read->instantMSecs(LocalZone()), read->instant().toMSecsSinceEpoch());
        // A column value reads as its text.
        const std::optional<StoredDateTime> fromColumn = StoredDateTime::parse(QVariant(text));
        QVERIFY(fromColumn);
        QCOMPARE(fromColumn->instant(), read->instant());
    }

    // The hour repeated when the clocks go back names its first pass, in summer time; the same wall time an hour
    // later is the hour after. A skipped wall time falls as far past the gap as it lies past the gap's start.
    void instant_aroundTheClockChanges()
    {
        const auto utcOf = [](const char *text) {
            return StoredDateTime::parse(QString::fromLatin1(text))->instant().toUTC();
        };
        QCOMPARE(utcOf("2024-10-27T02:30:00.000"), QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC));
        QCOMPARE(utcOf("2024-10-27T01:59"), QDateTime(QDate(2024, 10, 26), QTime(23, 59), Qt::UTC));
        QCOMPARE(utcOf("2024-10-27T03:00"), QDateTime(QDate(2024, 10, 27), QTime(2, 0), Qt::UTC));
        QCOMPARE(utcOf("2024-03-31T01:59"), QDateTime(QDate(2024, 3, 31), QTime(0, 59), Qt::UTC));
        QCOMPARE(utcOf("2024-03-31T02:00"), QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC));
        QCOMPARE(utcOf("2024-03-31T03:00"), QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC));
        // The instant in milliseconds, read in the zone as read once, is the same on every minute from two days
        // before each change to two days after, and at the ends of the years where the C library is asked.
        const LocalZone local;
        for (const QDate day :
             {QDate(2024, 3, 29), QDate(2024, 10, 25), QDate(1969, 12, 30), QDate(2037, 12, 28), QDate(2038, 3, 26)}) {
            for (QDateTime wall(day, QTime(0, 0), Qt::UTC); wall.date() < day.addDays(5); wall = wall.addSecs(60)) {
                const auto read = StoredDateTime::parse(wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm")));
                QCOMPARE(read->instantMSecs(local), read->instant().toMSecsSinceEpoch());
            }
        }
    }

    // In other zones too, the instant in milliseconds read in the zone as read once is that of instant() on every
    // half hour of a year: clocks moved by half an hour, changes in the southern spring, zones without changes.
    void instantMSecs_sameAsInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char *zone : {"America/New_York", "Australia/Lord_Howe", "America/Santiago", "Asia/Kolkata"})
            QTest::newRow(zone) << QByteArray(zone);
    }

    void instantMSecs_sameAsInstant()
    {
        QFETCH(QByteArray, zone);
        const quorvel::tests::ScopedLocalZone inZone(zone);
        const LocalZone local;
        for (QDateTime wall(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC); wall.date().year() == 2024;
             wall = wall.addSecs(30 * 60)) {
            const auto read = StoredDateTime::parse(wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm")));
            QCOMPARE(read->instantMSecs(local), read->instant().toMSecsSinceEpoch());
        }
    }

    // The zone is read again by every new reading: a change of the system's zone while the program runs is followed,
    // though nothing else in the program has read local time since.
    void instantMSecs_followsAChangeOfTheZone()
    {
        const auto noon = StoredDateTime::parse(QStringLiteral("2024-07-01T12:00"));
        QCOMPARE(noon->instantMSecs(LocalZone()),
                 QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
        const quorvel::tests::ScopedLocalZone restoresWarsaw("Europe/Warsaw");
        qputenv("TZ", "America/New_York");
        QCOMPARE(noon->instantMSecs(LocalZone()),
                 QDateTime(QDate(2024, 7, 1), QTime(16, 0), Qt::UTC).toMSecsSinceEpoch());
    }

    void parse_nullColumnIsNothing()
    {
        QVERIFY(!StoredDateTime::parse(QVariant()));
        QVERIFY(!StoredDateTime::parse(QVariant(QMetaType::fromType<QString>())));
    }
};

QUORVEL_TEST_MAIN(TestStoredDateTime)

#include "tst_stored_date_time.moc"
