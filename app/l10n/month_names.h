#pragma once

#include <QString>

namespace quorvel::app {

class S;

// The name of a month (1 for January … 12 for December) in the interface language, as the calendars write it; the
// empty text for any other number.
QString calendarMonthName(const S &s, int month);

} // namespace quorvel::app
