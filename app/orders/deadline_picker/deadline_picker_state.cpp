#include "app/orders/deadline_picker/deadline_picker_state.h"

#include <algorithm>

namespace quorvel::app {

DeadlinePickerState::DeadlinePickerState(const QDateTime &now, const std::optional<QDateTime> &initial)
    : m_today(now.date()), m_lastDay(sameDayNextYear(now.date()))
{
    const QDateTime start = initial && initial->isValid() ? *initial : now;
    m_pendingDay = start.date();
    m_hour = start.time().hour();
    m_minute = roundDownToFive(start.time().minute());
}

bool DeadlinePickerState::canGoToPreviousMonth() const
{
    return firstOfMonth(m_pendingDay) > firstOfMonth(m_today);
}

bool DeadlinePickerState::canGoToNextMonth() const
{
    return firstOfMonth(m_pendingDay) < firstOfMonth(m_lastDay);
}

void DeadlinePickerState::goToMonth(int step)
{
    if ((step < 0 && !canGoToPreviousMonth()) || (step > 0 && !canGoToNextMonth()) || step == 0)
        return;
    int month = m_pendingDay.month() + step;
    int year = m_pendingDay.year();
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    m_pendingDay = QDate(year, month, std::clamp(m_pendingDay.day(), 1, daysInMonth(year, month)));
    m_dayPicked = false;
}

void DeadlinePickerState::pickDay(const QDate &day)
{
    if (!isSelectable(day))
        return;
    m_pendingDay = day;
    m_dayPicked = true;
}

void DeadlinePickerState::setHour(int hour)
{
    m_hour = std::clamp(hour, 0, 23);
}

void DeadlinePickerState::setMinute(int minute)
{
    m_minute = roundDownToFive(std::clamp(minute, 0, 59));
}

QDateTime DeadlinePickerState::result() const
{
    return QDateTime(m_pendingDay, QTime(m_hour, m_minute));
}

int DeadlinePickerState::daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

QDate DeadlinePickerState::sameDayNextYear(const QDate &day)
{
    const int year = day.year() + 1;
    return QDate(year, day.month(), std::min(day.day(), daysInMonth(year, day.month())));
}

} // namespace quorvel::app
