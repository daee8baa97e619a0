#include "app/l10n/s.h"
#include "app/orders/deadlines/calendar_rules.h"
#include "tests/support/test_environment.h"

#include <QFontMetrics>
#include <QTest>
#include <QToolTip>

#include <ctime>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = quorvel::app::calendar_rules;

class TestCalendarRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Clocks here go forward on 31 March 2024 (a 23-hour day) and back on 27 October 2024 (25 hours).
        qputenv("TZ", "Europe/Warsaw");
        tzset();
        QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid());
    }
    void cleanup() { S::load(QStringLiteral("en")); }

    void monthRows_data()
    {
        QTest::addColumn<QDate>("displayed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("non-leap February from a Monday")
            << QDate(2021, 2, 14) << 4 << QDate(2021, 2, 1) << QDate(2021, 2, 28);
        QTest::newRow("leap February from a Thursday")
            << QDate(2024, 2, 29) << 5 << QDate(2024, 1, 29) << QDate(2024, 3, 3);
        QTest::newRow("ends on a Sunday") << QDate(2024, 3, 1) << 5 << QDate(2024, 2, 26) << QDate(2024, 3, 31);
        QTest::newRow("six weeks") << QDate(2024, 9, 30) << 6 << QDate(2024, 8, 26) << QDate(2024, 10, 6);
        QTest::newRow("end of summer time") << QDate(2024, 10, 27) << 5 << QDate(2024, 9, 30) << QDate(2024, 11, 3);
    }
    // Four to six whole weeks, Monday first; every date once, under its own weekday, clock changes or not.
    void monthRows()
    {
        QFETCH(QDate, displayed);
        QFETCH(int, rows);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const QList<QList<QDate>> weeks = rules::monthRows(displayed);
        QCOMPARE(weeks.size(), rows);
        QCOMPARE(weeks.first().first(), first);
        QCOMPARE(weeks.last().last(), last);
        QDate expected = first;
        for (const QList<QDate> &week : weeks) {
            QCOMPARE(week.size(), 7);
            for (int column = 0; column < 7; ++column) {
                QCOMPARE(week.at(column), expected);
                QCOMPARE(week.at(column).dayOfWeek(), column + 1);
                expected = expected.addDays(1);
            }
        }
    }

    void months()
    {
        QCOMPARE(rules::previousMonth(QDate(2026, 1, 20)), QDate(2025, 12, 1));
        QCOMPARE(rules::nextMonth(QDate(2025, 12, 31)), QDate(2026, 1, 1));
        QCOMPARE(rules::nextMonth(QDate(2026, 1, 31)), QDate(2026, 2, 1));
        QCOMPARE(rules::monthTitle(QDate(2021, 2, 1), S::current()), QStringLiteral("February 2021"));
        S::load(QStringLiteral("pl"));
        QCOMPARE(rules::monthTitle(QDate(2021, 2, 1), S::current()), QStringLiteral("Luty 2021"));
        QCOMPARE(rules::weekdayNames(S::current()).first(), QStringLiteral("Pn"));
    }

    // Each client once, with its orders below it; a blank line between clients.
    void tooltipText_data()
    {
        QTest::addColumn<QStringList>("clients");
        QTest::addColumn<QList<QStringList>>("descriptions");
        QTest::addColumn<QString>("text");
        QTest::newRow("one order") << QStringList{"Atelier"} << QList<QStringList>{{"Ulotka"}}
                                   << QStringLiteral("Atelier:\nUlotka");
        QTest::newRow("two orders of one client") << QStringList{"Atelier"} << QList<QStringList>{{"Ulotka", "Plakat"}}
                                                  << QStringLiteral("Atelier:\nUlotka\nPlakat");
        QTest::newRow("two clients") << QStringList{"Atelier", "Studio"}
                                     << QList<QStringList>{{"Ulotka", "Plakat"}, {"Logo"}}
                                     << QStringLiteral("Atelier:\nUlotka\nPlakat\n\nStudio:\nLogo");
        QTest::newRow("no description") << QStringList{"Atelier"} << QList<QStringList>{{""}}
                                        << QStringLiteral("Atelier:");
        // An override turns nothing (each name reads as its folder; the ":" and the next line keep their direction);
        // a line or paragraph separator is a blank, never a second line of the heading.
        QTest::newRow("override") << QStringList{QStringLiteral("Evil\u202Efdp.exe")}
                                  << QList<QStringList>{{QStringLiteral("\u202Egnp.ogol")}}
                                  << QStringLiteral("Evilfdp.exe:\ngnp.ogol");
        QTest::newRow("separators") << QStringList{QStringLiteral("Alpha\u2028Omega")}
                                    << QList<QStringList>{{QStringLiteral("break\u2029para")}}
                                    << QStringLiteral("Alpha Omega:\nbreak para");
    }
    void tooltipText()
    {
        QFETCH(QStringList, clients);
        QFETCH(QList<QStringList>, descriptions);
        QFETCH(QString, text);
        QMap<QString, QStringList> byClient;
        for (int i = 0; i < clients.size(); ++i)
            byClient.insert(clients.at(i), descriptions.at(i));
        QCOMPARE(rules::tooltipText(byClient), text);
    }

    // A 10 kB name shows its start on one line of the tip, cut with "…", its override turning nothing.
    void tooltipText_cutsLongNames()
    {
        QMap<QString, QStringList> byClient;
        byClient.insert(QStringLiteral("\u202E") + QString(10240, u'K'), {QString(300, u'd')});
        const QStringList lines = rules::tooltipText(byClient).split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(u'K') && lines.at(0).endsWith(QStringLiteral("K\u2026:")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral("\u2026")), qPrintable(lines.at(1)));
        const QFontMetrics metrics(QToolTip::font());
        for (const QString &line : lines)
            QVERIFY(metrics.horizontalAdvance(line) <= rules::kTooltipNameWidth + metrics.horizontalAdvance(u':'));
    }

    // One second past the next local midnight, however long the day is.
    void untilNextRefresh_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("ms");
        const qint64 hour = 3600 * 1000;
        QTest::newRow("noon") << QDateTime(QDate(2026, 3, 10), QTime(12, 0)) << 12 * hour + 1000;
        QTest::newRow("just before midnight") << QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59, 500)) << qint64(1500);
        QTest::newRow("the 23-hour day") << QDateTime(QDate(2024, 3, 31), QTime(0, 0, 1)) << 23 * hour;
        QTest::newRow("the 25-hour day") << QDateTime(QDate(2024, 10, 27), QTime(0, 0, 1)) << 25 * hour;
        QTest::newRow("the evening before the spring change")
            << QDateTime(QDate(2024, 3, 30), QTime(22, 0)) << 2 * hour + 1000;
    }
    void untilNextRefresh()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, ms);
        QCOMPARE(rules::untilNextRefresh(now).count(), ms);
    }
};

QUORVEL_TEST_MAIN(TestCalendarRules)
#include "tst_calendar_rules.moc"
