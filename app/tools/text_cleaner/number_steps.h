#pragma once

#include "app/tools/text_cleaner/placeholders.h"

#include <QString>

// The rules' steps for numbers and times: dates set aside while the numbers are done, times typed with blanks closed
// up, the degrees and telephone numbers set.
namespace quorvel::app::typography_rules {

// The date ranges, dates and short date ranges set aside in `dates` (kinds 0, 1 and 2), the hyphen of a range made an
// en dash.
void setAsideDates(QString &text, bool keepBreaks, Placeholders &dates);
// A time typed with blanks after its ":" closed up ("12: 30"), and a time that ends a line followed by a blank line.
void closedUpTimes(QString &text, bool keepBreaks);
// The blank lines before a numbered line made one line break.
void blankLinesBeforeNumbersOut(QString &text);
// The times closed up again, a dot before a digit spaced (not in a number or a file's name), and a number after a
// time that ends a sentence starting its own line (while line breaks are kept, set apart by a space).
void setTimesAndNumbers(QString &text, bool keepBreaks);
// Degrees glued to their number and telephone numbers grouped in threes.
void setDegreesAndTelephones(QString &text, bool keepBreaks);

} // namespace quorvel::app::typography_rules
