#include "app/orders/orders_screen/orders_screen_rules.h"

#include "app/core/stored_date_time.h"
#include "app/data/stores/order_columns.h"
#include "app/orders/folders/order_flags.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app::orders_screen_rules {

namespace o = order_columns;

QColor determineBarColor(const engine::Row &row, const QColor &primary)
{
    if (order_flags::isOne(row, o::kIsClosed))
        return QColor::fromRgba(kClosedBar);
    if (order_flags::isOne(row, o::kToAccept))
        return QColor::fromRgba(kSentForApprovalBar);
    if (!order_flags::holdsValue(row, o::kDeadline))
        return primary;
    return QColor::fromRgba(kDeadlineBar);
}

bool containsOverdueMarker(const std::optional<QString> &note, const QString &languageSuffix)
{
    if (!note)
        return false;
    return (!languageSuffix.isEmpty() && note->contains(languageSuffix)) || note->contains(kPolishOverdueMarker);
}

double orderTotalCost(const engine::Row &row)
{
    // Read once: the lists sum it over every order they hold.
    const QVariant total = row.value(o::kTotalCost);
    return total.isValid() && !total.isNull() ? total.toDouble() : 0.0;
}

std::optional<QDateTime> parseDeadline(const std::optional<QString> &text)
{
    const std::optional<StoredDateTime> stored = text ? StoredDateTime::parse(*text) : std::nullopt;
    return stored ? std::optional<QDateTime>(stored->instant()) : std::nullopt;
}

QString bulkPeriodCode(BulkPeriod period)
{
    switch (period) {
    case BulkPeriod::currentMonth:
        return QStringLiteral("current_month");
    case BulkPeriod::previousMonth:
        return QStringLiteral("previous_month");
    case BulkPeriod::all:
        break;
    }
    return QStringLiteral("all");
}

std::pair<QString, QString> bulkPeriodBounds(BulkPeriod period, const QDateTime &now)
{
    const QDate today = now.date();
    QDate first;
    QDate last;
    switch (period) {
    case BulkPeriod::currentMonth:
        first = QDate(today.year(), today.month(), 1);
        last = first.addMonths(1).addDays(-1);
        break;
    case BulkPeriod::previousMonth:
        first = QDate(today.year(), today.month(), 1).addMonths(-1);
        last = first.addMonths(1).addDays(-1);
        break;
    case BulkPeriod::all:
        first = QDate(2000, 1, 1);
        last = today;
        break;
    }
    return {QDateTime(first, QTime(0, 0)).toString(Qt::ISODateWithMs),
            last.toString(Qt::ISODate) + QStringLiteral("T23:59:59.999")};
}

namespace {
Range monthOf(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0))};
}
} // namespace

Range currentMonth(const QDateTime &now)
{
    return monthOf(now.date());
}

Range previousMonth(const QDateTime &now)
{
    const QDate first(now.date().year(), now.date().month(), 1);
    return monthOf(first.addMonths(-1));
}

bool passesListFilters(const engine::Row &row, const ListFilters &filters)
{
    const bool closed = order_flags::isOne(row, o::kIsClosed);
    if (filters.onlyOpen && closed)
        return false;
    if (filters.onlyClosed && !closed)
        return false;
    if (filters.onlyNotInStatement && order_flags::isOne(row, o::kIncludedInStatement))
        return false;
    if (order_flags::isOne(row, o::kIsDeleted))
        return false;
    if (!filters.showArchived && order_flags::isOne(row, o::kIsFinish))
        return false;
    return true;
}

int entryStep(int position, int batchStart)
{
    return std::clamp(position - batchStart, 0, kMostEntrySteps);
}

bool showsScrollToTop(double position)
{
    return position > kScrollToTopShownAbove;
}

bool shouldLoadMore(double position, double maxExtent, bool isLoading, bool hasMore)
{
    return position >= maxExtent - kLoadMoreWithin && !isLoading && hasMore;
}

Fades fadesFor(double position, double minExtent, double maxExtent)
{
    const bool canScroll = maxExtent > minExtent;
    return {canScroll && position > minExtent + kFadeHysteresis, canScroll && position < maxExtent - kFadeHysteresis};
}

double farThreshold(double viewportHeight)
{
    return std::clamp(6.0 * viewportHeight, 2500.0, 12000.0);
}

double leadDistance(double viewportHeight)
{
    return std::clamp(2.5 * viewportHeight, 600.0, 2400.0);
}

int scrollDurationMs(double distance)
{
    const double ms =
        std::clamp(distance / kScrollToTopSpeed * 1000.0, double(kScrollToTopMinMs), double(kScrollToTopMaxMs));
    return int(std::lround(ms));
}

ScrollToTopPlan planScrollToTop(double position, double minExtent, double maxExtent, double viewportHeight)
{
    ScrollToTopPlan plan;
    const double distance = std::abs(position - minExtent);
    if (distance < 1.0)
        return plan;
    plan.run = true;
    plan.far = distance > farThreshold(viewportHeight);
    double from = position;
    const double lead = leadDistance(viewportHeight);
    if (plan.far && distance > 2.0 * lead) {
        from = std::clamp(minExtent + lead, minExtent, std::max(minExtent, maxExtent));
        plan.jumpTo = from;
    }
    plan.durationMs = scrollDurationMs(std::abs(from - minExtent));
    return plan;
}

} // namespace quorvel::app::orders_screen_rules
