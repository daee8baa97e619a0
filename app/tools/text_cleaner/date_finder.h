#pragma once

#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/text_span.h"

#include <QString>

#include <optional>

namespace quorvel::app::typography_rules {

// A date or a range of dates found in a text.
struct FoundDate {
    TextSpan whole;
    // The hyphen of a range with the white space around it; empty for a single date.
    TextSpan gap;
};

// Finds the dates that the rules' date patterns describe, where their searches would find them, each going on where
// its last match ended:
//   Range       \b(\d{1,2})\.(\d{1,2})\.(\d{4})\s*-\s*(\d{1,2})\.(\d{1,2})\.(\d{4})\b
//   Date        \b(\d{1,2})\.(\d{1,2})\.(\d{4})\b
//   ShortRange  \b(\d{1,2})\.(\d{1,2})\s*-\s*(\d{1,2})\.(\d{1,2})\b
// where \d is an ASCII digit and \b stands between a character of [a-zA-Z0-9_] and one that is not. A match starts
// only where a run of digits starts after no such character, and each of its runs of digits is a whole run (no run
// may take fewer digits and still be followed by what comes next), so each place is tried once and read no further
// than the date it could be: a plain scan, with none of a pattern's allocations for each match.
class DateFinder {
public:
    enum class Shape { Range, Date, ShortRange };

    // Reads `text`, which must outlive the finder and stay unchanged while it is used.
    DateFinder(const QString &text, Shape shape);

    // The first date that starts at `from` or after it.
    std::optional<FoundDate> next(qsizetype from) const;

private:
    // The date that starts at `at` (a run of digits with no word character before it), if one does.
    std::optional<FoundDate> dateAt(qsizetype at) const;
    // The length of the run of ASCII digits at `at`. Inline: a text of digits and dots tries a date at every digit.
    qsizetype digitsAt(qsizetype at) const
    {
        qsizetype end = at;
        while (end < m_size && isAsciiDigit(m_data[end]))
            ++end;
        return end - at;
    }
    // Where "d.d." (one or two digits each) that starts at `at` ends, or -1.
    qsizetype dayAndMonthEnd(qsizetype at) const;
    // Where the white space, a hyphen and white space at `at` end, or -1.
    qsizetype hyphenEnd(qsizetype at) const;
    // Whether the character at `at` is no word character (or the text has ended): where \b stands after a digit.
    bool wordEndsAt(qsizetype at) const { return at >= m_size || !isWordCharacter(m_data[at]); }

    const QChar *m_data;
    qsizetype m_size;
    Shape m_shape;
};

} // namespace quorvel::app::typography_rules
