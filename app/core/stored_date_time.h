#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <optional>

namespace quorvel::app {

class LocalZone;

// A date or date-time as the register stores it: ISO 8601 text ("2024-03-05", "2024-03-05T09:00:00.000",
// "2024-03-05 09:00", "2024-03-05T09:00:00Z", "...+02:00"; seconds and their fractions optional, blanks around it
// ignored). Every reading of stored date and time text goes through parse(), so a value reads the same everywhere.
//
// The text names a date and a wall time. Without an offset that wall time is local, and it may name no instant at
// all (the hour skipped when the clocks go forward): it still reads, with its date and wall time as written, and
// instant() moves it forward by the length of the gap. A wall time that occurs twice (the hour repeated when the
// clocks go back) names the first of the two.
class StoredDateTime {
public:
    // The value the text names, or nothing when the text is no ISO date or date-time.
    static std::optional<StoredDateTime> parse(const QString &text);
    // The same for a column value: a null value is nothing.
    static std::optional<StoredDateTime> parse(const QVariant &value);

    // The date as written.
    QDate date() const { return m_date; }
    // The time as written; 00:00 for a date alone.
    QTime wallTime() const { return m_time; }
    bool hasTime() const { return m_hasTime; }
    // Whether the text names its offset from UTC ("Z", "+02:00"); without one the wall time is local.
    bool hasOffset() const { return m_zoned.isValid(); }

    // The instant the text names, always valid: in UTC or at the written offset when the text names one, else a
    // local time (one in a skipped hour moved forward past it; a date alone at its local midnight, or the first
    // valid time of that day when midnight was skipped; in a repeated hour the first of the two).
    QDateTime instant() const;
    // The same instant in milliseconds since the epoch, for ordering many values: a local time is read in the zone as
    // read once for all of them, where making the local date-time of instant() reads the zone several times over.
    qint64 instantMSecs(const LocalZone &local) const;

    // The local instant of a date and wall time: in a skipped hour moved forward by the gap, in a repeated hour the
    // first of the two.
    static QDateTime localInstant(const QDate &date, const QTime &time);

private:
    QDate m_date;
    QTime m_time;
    bool m_hasTime = false;
    QDateTime m_zoned;
};

} // namespace quorvel::app
