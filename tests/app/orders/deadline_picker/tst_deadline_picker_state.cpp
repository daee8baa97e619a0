#include "app/orders/deadline_picker/deadline_picker_state.h"
#include "tests/support/test_environment.h"

using namespace quorvel::app;

namespace {
QDateTime at(int year, int month, int day, int hour = 14, int minute = 37)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, 12));
}
} // namespace

class TestDeadlinePickerState : public QObject {
    Q_OBJECT
private slots:
    void opening_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("initial"); // invalid: none
        QTest::addColumn<QDate>("pendingDay");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QDate>("lastDay");
        QTest::newRow("14:37 shows 14:35")
            << at(2026, 1, 31) << QDateTime() << QDate(2026, 1, 31) << 14 << 35 << QDate(2027, 1, 31);
        QTest::newRow("existing deadline")
            << at(2026, 5, 20) << at(2026, 3, 10, 9, 4) << QDate(2026, 3, 10) << 9 << 0 << QDate(2027, 5, 20);
        QTest::newRow("29 February: last day is the 28th next year")
            << at(2028, 2, 29, 8, 55) << QDateTime() << QDate(2028, 2, 29) << 8 << 55 << QDate(2029, 2, 28);
    }
    void opening()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, initial);
        QFETCH(QDate, pendingDay);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QDate, lastDay);
        const DeadlinePickerState state(now, initial.isValid() ? std::optional(initial) : std::nullopt);
        QCOMPARE(state.pendingDay(), pendingDay);
        QCOMPARE(state.hour(), hour);
        QCOMPARE(state.minute(), minute);
        QCOMPARE(state.lastDay(), lastDay);
        QVERIFY(state.lastDay().isValid());
        QVERIFY(state.isDayPicked());
        QVERIFY(state.isSelectable(lastDay));
        QVERIFY(!state.isSelectable(lastDay.addDays(1)));
        QVERIFY(!state.isSelectable(now.date().addDays(-1)));
        QVERIFY(state.isSelectable(now.date()));
    }

    void nextMonth_keepsTheDayWhereItCan_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("common year") << 2026 << QDate(2026, 2, 28);
        QTest::newRow("leap year") << 2028 << QDate(2028, 2, 29);
    }
    void nextMonth_keepsTheDayWhereItCan()
    {
        QFETCH(int, year);
        QFETCH(QDate, expected);
        DeadlinePickerState state(at(year, 1, 31));
        QVERIFY(!state.canGoToPreviousMonth());
        state.goToMonth(+1);
        QCOMPARE(state.pendingDay(), expected);
        QVERIFY(!state.isDayPicked());
        QCOMPARE(state.result(), QDateTime(expected, QTime(14, 35)));
    }

    void arrows_stopAtThirteenMonths()
    {
        DeadlinePickerState state(at(2026, 1, 15));
        QVERIFY(!state.canGoToPreviousMonth());
        state.goToMonth(-1);
        QCOMPARE(state.pendingDay(), QDate(2026, 1, 15));
        for (int step = 0; step < 12; ++step) {
            QVERIFY(state.canGoToNextMonth());
            state.goToMonth(+1);
        }
        QCOMPARE(state.pendingDay(), QDate(2027, 1, 15));
        QVERIFY(!state.canGoToNextMonth());
        QVERIFY(state.canGoToPreviousMonth());
        state.goToMonth(+1);
        QCOMPARE(state.pendingDay(), QDate(2027, 1, 15));
    }

    void pastMonthDeadline_movesOnlyForward()
    {
        const DeadlinePickerState state(at(2026, 5, 20), at(2026, 3, 10));
        QCOMPARE(state.pendingDay().month(), 3);
        QVERIFY(!state.canGoToPreviousMonth());
        QVERIFY(state.canGoToNextMonth());
    }

    void backIntoThisMonth_mayLandBeforeToday()
    {
        DeadlinePickerState state(at(2026, 1, 20));
        state.goToMonth(+1);
        state.pickDay(QDate(2026, 2, 10));
        QVERIFY(state.isDayPicked());
        state.goToMonth(-1);
        QCOMPARE(state.pendingDay(), QDate(2026, 1, 10));
        QVERIFY(!state.isDayPicked());
        QCOMPARE(state.result(), QDateTime(QDate(2026, 1, 10), QTime(14, 35)));
        state.pickDay(QDate(2026, 1, 19)); // grey: ignored
        QCOMPARE(state.pendingDay(), QDate(2026, 1, 10));
    }

    void daysInMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("1900 Feb") << 1900 << 2 << 28;
        QTest::newRow("2000 Feb") << 2000 << 2 << 29;
        QTest::newRow("2024 Feb") << 2024 << 2 << 29;
        QTest::newRow("2026 Apr") << 2026 << 4 << 30;
        QTest::newRow("2026 Dec") << 2026 << 12 << 31;
    }
    void daysInMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(DeadlinePickerState::daysInMonth(year, month), days);
    }
};

QUORVEL_TEST_MAIN(TestDeadlinePickerState)
#include "tst_deadline_picker_state.moc"
