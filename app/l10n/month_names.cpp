#include "app/l10n/month_names.h"

#include "app/l10n/s.h"

namespace quorvel::app {

QString calendarMonthName(const S &s, int month)
{
    switch (month) {
    case 1:
        return s.calendar_month_january();
    case 2:
        return s.calendar_month_february();
    case 3:
        return s.calendar_month_march();
    case 4:
        return s.calendar_month_april();
    case 5:
        return s.calendar_month_may();
    case 6:
        return s.calendar_month_june();
    case 7:
        return s.calendar_month_july();
    case 8:
        return s.calendar_month_august();
    case 9:
        return s.calendar_month_september();
    case 10:
        return s.calendar_month_october();
    case 11:
        return s.calendar_month_november();
    case 12:
        return s.calendar_month_december();
    default:
        return QString();
    }
}

} // namespace quorvel::app
