#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

class DateFormatPreferences;

// The one format of the lines the system appends to an order's note, shared by the orders screen and the command
// center: an optional "[date time] " stamp, the entry text, an optional overdue suffix. Lines are separated by one
// line feed. Texts come from the current language (S::current()).
namespace order_note_format {

// How the entry of one event is written.
struct NoteEntry {
    QString text;
    bool includeTimestamp = false;
    bool markOverdue = false;
    bool operator==(const NoteEntry &) const = default;
};

// The user's date pattern followed by " HH:mm" (31.12.2024 14:05 with the default pattern).
QString formatNoteDate(const QDateTime &dateTime, const DateFormatPreferences &formats);
// A blank and the current language's overdue text: " (overdue)" in English.
QString noteOverdueSuffix();

// The line: "[" stamp "] " when a timestamp is wanted (the stamp is `now` in formatNoteDate), the entry text, the
// overdue suffix when the entry is marked overdue.
QString noteLine(const NoteEntry &entry, const QDateTime &now, const DateFormatPreferences &formats);
// The note with the line appended: the line alone when the note is absent or empty, else the note, "\n" and the line.
QString appendedNote(const std::optional<QString> &note, const QString &line);

// The entries of the events that write a line. Sending for approval and acceptance carry the stamp and, when the
// deadline (none, or a time that is not valid, counts as none) lies before now, the overdue mark; the deadline
// entries carry neither.
NoteEntry sentForApprovalEntry(const std::optional<QDateTime> &deadline, const QDateTime &now,
                               const DateFormatPreferences &formats);
NoteEntry acceptedEntry(const std::optional<QDateTime> &deadline, const QDateTime &now,
                        const DateFormatPreferences &formats);
NoteEntry deadlineSetEntry(const QDateTime &deadline, const DateFormatPreferences &formats);
NoteEntry deadlineRemovedEntry();

} // namespace order_note_format
} // namespace quorvel::app
