#include "app/core/stored_date_time.h"

#include "app/core/local_zone.h"

#include <algorithm>

namespace quorvel::app {

namespace {

constexpr qsizetype kDateLength = 10; // yyyy-MM-dd
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// Where the offset ("Z", "+hh:mm", "-hh") begins after the time, or -1: the time itself holds only digits, ":" and
// a decimal separator.
qsizetype offsetStart(const QString &text)
{
    for (qsizetype i = kDateLength + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'Z' || c == u'z' || c == u'+' || c == u'-')
            return i;
    }
    return -1;
}

} // namespace

std::optional<StoredDateTime> StoredDateTime::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < kDateLength)
        return std::nullopt;
    StoredDateTime read;
    if (trimmed.size() == kDateLength) {
        read.m_date = QDate::fromString(trimmed, Qt::ISODate);
        read.m_time = QTime(0, 0);
        return read.m_date.isValid() ? std::optional<StoredDateTime>(read) : std::nullopt;
    }
    // Qt reads the syntax; the wall time is read as if in UTC, where no hour is ever skipped.
    const qsizetype offsetAt = offsetStart(trimmed);
    const QString wall = offsetAt < 0 ? trimmed : trimmed.left(offsetAt);
    const QDateTime asUtc = QDateTime::fromString(wall + u'Z', Qt::ISODateWithMs);
    if (!asUtc.isValid())
        return std::nullopt;
    read.m_date = asUtc.date();
    read.m_time = asUtc.time();
    read.m_hasTime = true;
    if (offsetAt >= 0) {
        read.m_zoned = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (!read.m_zoned.isValid())
            return std::nullopt;
    }
    return read;
}

std::optional<StoredDateTime> StoredDateTime::parse(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return parse(value.toString());
}

QDateTime StoredDateTime::instant() const
{
    if (m_zoned.isValid())
        return m_zoned;
    if (!m_hasTime)
        return m_date.startOfDay();
    return localInstant(m_date, m_time);
}

qint64 StoredDateTime::instantMSecs(const LocalZone &local) const
{
    if (m_zoned.isValid() || !m_hasTime)
        return instant().toMSecsSinceEpoch();
    // Where the offset a day before and a day after is the same, localInstant finds the instant at that offset
    // whichever way its search goes; only near a change of the clocks (or where the zone as read has no answer) is
    // its search needed.
    const qint64 asUtc = QDateTime(m_date, m_time, Qt::UTC).toMSecsSinceEpoch();
    const std::optional<int> before = local.offsetAt(asUtc - kDayMs);
    if (before && before == local.offsetAt(asUtc + kDayMs))
        return asUtc - qint64(*before) * 1000;
    return localInstant(m_date, m_time).toMSecsSinceEpoch();
}

QDateTime StoredDateTime::localInstant(const QDate &date, const QTime &time)
{
    // The wall time read at the offsets in force a day before and a day after: the earlier of those that show this
    // wall time (two do in a repeated hour); where none does, the hour was skipped, and the offset before the gap
    // puts the time as far past the gap as it lies past the gap's start.
    const qint64 asUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int before = QDateTime::fromMSecsSinceEpoch(asUtc - kDayMs).offsetFromUtc();
    const int after = QDateTime::fromMSecsSinceEpoch(asUtc + kDayMs).offsetFromUtc();
    for (const int offset : {std::max(before, after), std::min(before, after)}) {
        const QDateTime candidate = QDateTime::fromMSecsSinceEpoch(asUtc - qint64(offset) * 1000);
        if (candidate.date() == date && candidate.time() == time)
            return candidate;
    }
    return QDateTime::fromMSecsSinceEpoch(asUtc - qint64(before) * 1000);
}

} // namespace quorvel::app
