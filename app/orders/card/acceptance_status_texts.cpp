#include "app/orders/card/acceptance_status_texts.h"

#include "app/core/stored_date_time.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"

namespace quorvel::app {

std::optional<AcceptanceStatusTexts> AcceptanceStatusTexts::of(const std::optional<QString> &sentForApprovalAt,
                                                               int acceptanceFlag, const QDateTime &now,
                                                               const DateFormatPreferences &formats)
{
    if (acceptanceFlag != 1 || !sentForApprovalAt)
        return std::nullopt;
    const QDateTime sent = parse(*sentForApprovalAt);
    if (!sent.isValid())
        return std::nullopt;
    AcceptanceStatusTexts texts;
    texts.date = formats.format(sent, DatePatternStyle::shortDateTime);
    const qsizetype blank = texts.date.indexOf(u' ');
    if (blank >= 0)
        texts.date.replace(blank, 1, QStringLiteral(", "));
    const qint64 days = daysSince(sent, now);
    if (days == 1)
        texts.days = S::current().acceptance_statusdays_agoone();
    else if (days >= 2)
        texts.days = S::current().acceptance_statusdays_agoother(int(std::min<qint64>(days, INT_MAX)));
    return texts;
}

qint64 AcceptanceStatusTexts::daysSince(const QDateTime &sent, const QDateTime &now)
{
    return sent.msecsTo(now) / kDayMs; // integer division rounds toward zero
}

QDateTime AcceptanceStatusTexts::parse(const QString &text)
{
    const std::optional<StoredDateTime> when = StoredDateTime::parse(text);
    return when ? when->instant() : QDateTime();
}

} // namespace quorvel::app
