#pragma once

namespace quorvel::app {

// The ways a date is shown: the short styles use a two-digit year, the date-time styles append " HH:mm".
enum class DatePatternStyle { date, dateTime, shortDate, shortDateTime };

} // namespace quorvel::app
