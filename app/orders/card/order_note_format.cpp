#include "app/orders/card/order_note_format.h"

#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"

namespace quorvel::app::order_note_format {

namespace {

std::optional<QDateTime> validDeadline(const std::optional<QDateTime> &deadline)
{
    return deadline && deadline->isValid() ? deadline : std::nullopt;
}

NoteEntry stampedEntry(QString text, const std::optional<QDateTime> &deadline, const QDateTime &now)
{
    return {std::move(text), true, deadline && now > *deadline};
}

} // namespace

QString formatNoteDate(const QDateTime &dateTime, const DateFormatPreferences &formats)
{
    return formats.format(dateTime, DatePatternStyle::dateTime);
}

QString noteOverdueSuffix()
{
    return u' ' + S::current().note_overdue_suffix();
}

QString noteLine(const NoteEntry &entry, const QDateTime &now, const DateFormatPreferences &formats)
{
    QString line;
    if (entry.includeTimestamp)
        line += u'[' + formatNoteDate(now, formats) + QStringLiteral("] ");
    line += entry.text;
    if (entry.markOverdue)
        line += noteOverdueSuffix();
    return line;
}

QString appendedNote(const std::optional<QString> &note, const QString &line)
{
    if (!note || note->isEmpty())
        return line;
    return *note + u'\n' + line;
}

NoteEntry sentForApprovalEntry(const std::optional<QDateTime> &deadline, const QDateTime &now,
                               const DateFormatPreferences &formats)
{
    const std::optional<QDateTime> due = validDeadline(deadline);
    const S s = S::current();
    return stampedEntry(due ? s.note_sent_entry_with_deadline(formatNoteDate(*due, formats)) : s.note_sent_entry(), due,
                        now);
}

NoteEntry acceptedEntry(const std::optional<QDateTime> &deadline, const QDateTime &now,
                        const DateFormatPreferences &formats)
{
    const std::optional<QDateTime> due = validDeadline(deadline);
    const S s = S::current();
    return stampedEntry(due ? s.note_accept_entry_with_deadline(formatNoteDate(*due, formats)) : s.note_accept_entry(),
                        due, now);
}

NoteEntry deadlineSetEntry(const QDateTime &deadline, const DateFormatPreferences &formats)
{
    return {S::current().note_deadline_entry(formatNoteDate(deadline, formats)), false, false};
}

NoteEntry deadlineRemovedEntry()
{
    return {S::current().note_deadline_removed_entry(), false, false};
}

} // namespace quorvel::app::order_note_format
