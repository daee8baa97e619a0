#pragma once

#include <QList>
#include <QString>

namespace quorvel::app::advanced_stats_rules {

// A usage time as the app-usage page and its report print it: "1h 2m 5s", "2m 0s", "45s" (whole hours, minutes and
// seconds without leading zeros; the larger units only when not zero). For seconds ≥ 0.
QString formatDuration(qint64 seconds);

// A row's share of the total: seconds × 100 ÷ total rounded to a whole number (halves up), then "%"; "<1%" for a
// share above 0 that rounds to 0 (some time is never shown as none); "0%" when the total is not above 0.
QString shareText(qint64 seconds, qint64 total);

// A slice of the app-usage ring: the sections first .. first + count - 1 drawn as one, with their value, the angle the
// slice takes (its gap included) and its share of the total in percent.
// A slice drawn `together` holds the thin sections and the other applications: the ring's one "other".
struct RingSlice {
    int first = 0;
    int count = 1;
    double value = 0;
    double sweepDegrees = 0;
    double share = 0;
    bool together = false;
};

// How the ring draws sections of these values (those not above 0 take no room) around a ring of the outer radius with
// a gap of gapPixels after each section (none when there is one): a section whose arc on the outer edge is at least
// the gap and leastPixels wide is a slice of its own, sized by its value; the sections thinner than that, which would
// show as nothing or as a hair, are drawn together as one slice at the end (its count more than 1; a single thin
// section stays itself), at least as wide as the narrowest slice of its own, the other slices giving up that room in
// proportion. The section at `otherIndex` (the other applications, if any) is always drawn in that slice, whatever
// its size. In the order of the values; the sweeps add up to 360.
QList<RingSlice> ringSlices(const QList<double> &values, double outerRadius, double gapPixels, double leastPixels,
                            int otherIndex = -1);

// The report's suggested file name: the title with \ / : * ? " < > | and spaces made "_", "_", the date text without
// its spaces and with those nine characters made "-", ".pdf"; without control characters, and the title cut to fit
// a file name (FileNameText::fitted). "Advanced statistics" on 13/12/2026 gives
// "Advanced_statistics_13-12-2026.pdf".
QString reportFileName(const QString &title, const QString &dateText);

} // namespace quorvel::app::advanced_stats_rules
