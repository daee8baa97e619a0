#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

class DateFormatPreferences;

// What the badge of an order sent for approval says: when it was sent, and how many whole days of 24 hours ago.
struct AcceptanceStatusTexts {
    static constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

    // The sending time in the short date-time style with its first blank made ", " (31.12.25, 14:05).
    QString date;
    // Empty below one day (and for a time in the future), "1 day ago", else "<n> days ago".
    QString days;
    bool operator==(const AcceptanceStatusTexts &) const = default;

    // None when the order is not sent for approval (acceptanceFlag is not 1), or the sending time is absent or not a
    // date-time: then the badge draws nothing. The texts are those of the current language.
    static std::optional<AcceptanceStatusTexts> of(const std::optional<QString> &sentForApprovalAt, int acceptanceFlag,
                                                   const QDateTime &now, const DateFormatPreferences &formats);
    // Whole elapsed days of 24 hours from sent to now, rounded toward zero (negative for a time in the future).
    static qint64 daysSince(const QDateTime &sent, const QDateTime &now);
    // The stored ISO-8601 local date-time; invalid when the text is not one.
    static QDateTime parse(const QString &text);
};

} // namespace quorvel::app
