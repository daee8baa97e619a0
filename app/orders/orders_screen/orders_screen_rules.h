#pragma once

#include "engine/db/row.h"

#include <QColor>
#include <QDateTime>

#include <optional>
#include <utility>

namespace quorvel::app {

// The orders screen's rules that are numbers and conditions: the bar colour of an order, the overdue marker of a
// note, the month ranges of the two month switches, the list filters, and the arithmetic of scrolling, loading more,
// fading and going back to the top. The state and the view only apply what these return.
namespace orders_screen_rules {

inline constexpr QRgb kClosedBar = 0xFF5C6158;
inline constexpr QRgb kSentForApprovalBar = 0xFF1E598A;
inline constexpr QRgb kDeadlineBar = 0xFFAE180D;
// The fixed Polish marker that flags a note overdue in every language.
inline const QString kPolishOverdueMarker = QStringLiteral(" (po terminie)");

inline constexpr double kScrollToTopShownAbove = 220.0;
inline constexpr double kLoadMoreWithin = 100.0;
inline constexpr double kFadeHysteresis = 0.5;
inline constexpr double kScrollToTopSpeed = 2500.0; // px per second
inline constexpr int kScrollToTopMinMs = 200;
inline constexpr int kScrollToTopMaxMs = 900;

// Closed, else sent for approval, else without deadline the primary colour, else the deadline red.
QColor determineBarColor(const engine::Row &row, const QColor &primary);
// Whether a note carries the current language's overdue suffix or the fixed Polish marker.
bool containsOverdueMarker(const std::optional<QString> &note, const QString &languageSuffix);
// The row's total_cost as a number, 0 when absent.
double orderTotalCost(const engine::Row &row);
// A stored deadline read leniently: ISO-8601 with or without milliseconds, a blank in place of the "T", or a date
// alone (its midnight). None for none or for a text that is not a date.
std::optional<QDateTime> parseDeadline(const std::optional<QString> &text);

struct Range {
    QDateTime start;
    QDateTime end;
    bool operator==(const Range &) const = default;
};
// From the first to the last day of now's month, both at 00:00 (queries run to the end of the last day).
Range currentMonth(const QDateTime &now);
// The same for the month before now's (December of the year before in January).
Range previousMonth(const QDateTime &now);

// The switches that narrow the displayed list, as the filter pass reads them.
struct ListFilters {
    bool onlyOpen = false;
    bool onlyClosed = false;
    bool onlyNotInStatement = false;
    bool showArchived = true;
    bool operator==(const ListFilters &) const = default;
};
// Whether a row stays in the displayed list: open or closed as asked, not in a statement when asked, not deleted,
// not archived unless archived orders are shown.
bool passesListFilters(const engine::Row &row, const ListFilters &filters);

// The periods a bulk status change covers, with their codes.
enum class BulkPeriod { currentMonth, previousMonth, all };
QString bulkPeriodCode(BulkPeriod period); // "current_month", "previous_month", "all"
// The period's first moment (local midnight, ISO-8601 with milliseconds) and last ("yyyy-MM-ddT23:59:59.999"), as
// the stored order dates are compared: this month, the month before (December in January), or 1 January 2000 to
// today.
std::pair<QString, QString> bulkPeriodBounds(BulkPeriod period, const QDateTime &now);

// The place a new card's entry waits for, in steps of the entry's stagger: its place among the cards that come in
// together (the first view, or a further page read as the list scrolls, from `batchStart` on), and at most
// kMostEntrySteps, so no card of a long list waits more than half a second to begin.
inline constexpr int kMostEntrySteps = 10;
int entryStep(int position, int batchStart);

bool showsScrollToTop(double position);
bool shouldLoadMore(double position, double maxExtent, bool isLoading, bool hasMore);
struct Fades {
    bool top = false;
    bool bottom = false;
    bool operator==(const Fades &) const = default;
};
Fades fadesFor(double position, double minExtent, double maxExtent);

// How a run back to the top goes: nothing at all, or an optional jump (a far run first jumps to within the lead of
// the top) and then an animation of durationMs to the top.
struct ScrollToTopPlan {
    bool run = false;
    bool far = false;
    std::optional<double> jumpTo;
    int durationMs = 0;
    bool operator==(const ScrollToTopPlan &) const = default;
};
double farThreshold(double viewportHeight);
double leadDistance(double viewportHeight);
int scrollDurationMs(double distance);
ScrollToTopPlan planScrollToTop(double position, double minExtent, double maxExtent, double viewportHeight);

} // namespace orders_screen_rules
} // namespace quorvel::app
