#pragma once

#include <QString>

namespace quorvel::app::advanced_stats_rules {

// A usage time as the app-usage page and its report print it: "1h 2m 5s", "2m 0s", "45s" (whole hours, minutes and
// seconds without leading zeros; the larger units only when not zero). For seconds ≥ 0.
QString formatDuration(qint64 seconds);

// A row's share of the total: seconds × 100 ÷ total rounded to a whole number (halves up), then "%"; "0%" when the
// total is not above 0.
QString shareText(qint64 seconds, qint64 total);

// The report's suggested file name: the title with \ / : * ? " < > | and spaces made "_", "_", the date text without
// its spaces and with those nine characters made "-", ".pdf"; without control characters, and the title cut to fit
// a file name (FileNameText::fitted). "Advanced statistics" on 13/12/2026 gives
// "Advanced_statistics_13-12-2026.pdf".
QString reportFileName(const QString &title, const QString &dateText);

} // namespace quorvel::app::advanced_stats_rules
