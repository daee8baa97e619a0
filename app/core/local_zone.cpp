#include "app/core/local_zone.h"

#include <QDate>

#include <ctime>

namespace quorvel::app {

namespace {

constexpr qint64 kSecsPerDay = 24LL * 60 * 60;
// 1970-01-02 to 2037-12-30 in UTC: a day inside the years where every Qt 6 reads local time with localtime_r.
constexpr qint64 kFirstSecs = kSecsPerDay;
constexpr qint64 kLastSecs = 2145744000LL;

} // namespace

LocalZone::LocalZone()
{
    // localtime_r need not read the zone again; tzset does, as Qt's own reading of local time does before each call.
    tzset();
}

std::optional<int> LocalZone::offsetAt(qint64 msecsSinceEpoch) const
{
    const qint64 seconds = msecsSinceEpoch / 1000;
    if (seconds < kFirstSecs || seconds > kLastSecs)
        return std::nullopt;
    const time_t at = time_t(seconds);
    tm local{};
    if (!localtime_r(&at, &local) || local.tm_sec > 59)
        return std::nullopt;
    // The wall time read as if in UTC, as QDateTime makes it from the same fields.
    const qint64 days =
        QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    const qint64 wall = days * kSecsPerDay + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return int(wall - seconds);
}

} // namespace quorvel::app
