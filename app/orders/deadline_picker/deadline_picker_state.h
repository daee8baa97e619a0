#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

// The numbers of the deadline picker: which days can be picked, where the month arrows lead and what the dialog
// returns. Days from today to the same day of the next year can be picked; the header moves over the 13 months
// between them.
class DeadlinePickerState {
public:
    // Opened at `now`, starting from the existing deadline when there is one, else from now; the minute is rounded
    // down to a multiple of 5.
    DeadlinePickerState(const QDateTime &now, const std::optional<QDateTime> &initial = std::nullopt);

    QDate today() const { return m_today; }
    QDate firstDay() const { return m_today; }
    QDate lastDay() const { return m_lastDay; }
    QDate pendingDay() const { return m_pendingDay; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    bool isDayPicked() const { return m_dayPicked; }

    bool canGoToPreviousMonth() const;
    bool canGoToNextMonth() const;
    // Moves the pending day one month back (-1) or on (+1), keeping its day of the month where the target month
    // has it (else its last day), and clears the highlight. A step past the arrows' bounds does nothing.
    void goToMonth(int step);
    bool isSelectable(const QDate &day) const { return day >= m_today && day <= m_lastDay; }
    // Makes a selectable day the pending one, highlighted; others are ignored.
    void pickDay(const QDate &day);
    void setHour(int hour);
    // Rounded down to a multiple of 5.
    void setMinute(int minute);

    // The pending day at the chosen hour and minute, seconds 0.
    QDateTime result() const;

    // 28, 29, 30 or 31 (Gregorian leap years).
    static int daysInMonth(int year, int month);
    // The same month and day one year later; a 29 February becomes the last day of February then.
    static QDate sameDayNextYear(const QDate &day);
    static int roundDownToFive(int minute) { return minute - minute % 5; }

private:
    static QDate firstOfMonth(const QDate &day) { return QDate(day.year(), day.month(), 1); }

    QDate m_today;
    QDate m_lastDay;
    QDate m_pendingDay;
    int m_hour = 0;
    int m_minute = 0;
    bool m_dayPicked = true;
};

} // namespace quorvel::app
