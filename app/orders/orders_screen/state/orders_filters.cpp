#include "app/orders/orders_screen/state/orders_filters.h"

#include "app/data/db/preference_keys.h"
#include "engine/prefs/preferences.h"

namespace quorvel::app {

namespace rules = orders_screen_rules;

OrdersFilters::OrdersFilters(engine::Preferences &preferences, const QDateTime &now)
    : m_preferences(preferences), m_oldestOrderDate(kDefaultOldestDate, QTime(0, 0)),
      m_sliderMin(m_oldestOrderDate.toMSecsSinceEpoch()), m_sliderMax(now.toMSecsSinceEpoch())
{
}

rules::Range OrdersFilters::switchedRange(bool currentMonth, bool previousMonth, const QDateTime &oldest,
                                          const QDateTime &now)
{
    if (currentMonth)
        return rules::currentMonth(now);
    if (previousMonth)
        return rules::previousMonth(now);
    return Range{oldest, now};
}

std::optional<OrderQueries::DateRange> OrdersFilters::queryRange(const std::optional<Range> &range)
{
    if (!range)
        return std::nullopt;
    return OrderQueries::DateRange{range->start, range->end};
}

void OrdersFilters::loadStoredSwitches()
{
    m_isCurrentMonthSelected = m_preferences.getBool(preference_keys::kIsCurrentMonthSelected).value_or(false);
    m_isPreviousMonthSelected = m_preferences.getBool(preference_keys::kIsPreviousMonthSelected).value_or(false);
    m_showArchivedOrders = m_preferences.getBool(preference_keys::kShowArchivedOrders).value_or(true);
}

void OrdersFilters::setOnlyOpen(bool on)
{
    m_showOnlyOpen = on;
    if (on)
        m_showOnlyClosed = false;
}

void OrdersFilters::setOnlyClosed(bool on)
{
    m_showOnlyClosed = on;
    if (on)
        m_showOnlyOpen = false;
}

void OrdersFilters::clearListSwitches()
{
    m_showOnlyOpen = false;
    m_showOnlyClosed = false;
    m_onlyNotInStatement = false;
}

void OrdersFilters::storeShowArchived()
{
    m_preferences.setBool(preference_keys::kShowArchivedOrders, m_showArchivedOrders);
}

void OrdersFilters::switchMonth(bool current, bool on)
{
    (current ? m_isCurrentMonthSelected : m_isPreviousMonthSelected) = on;
    if (on)
        (current ? m_isPreviousMonthSelected : m_isCurrentMonthSelected) = false;
}

void OrdersFilters::storeMonthSwitches(bool current, bool on)
{
    const QString &switched =
        current ? preference_keys::kIsCurrentMonthSelected : preference_keys::kIsPreviousMonthSelected;
    const QString &other =
        current ? preference_keys::kIsPreviousMonthSelected : preference_keys::kIsCurrentMonthSelected;
    m_preferences.setBools({{switched, on}, {other, false}});
}

void OrdersFilters::showMonth(bool current, const QDateTime &now)
{
    m_dateRange = current ? rules::currentMonth(now) : rules::previousMonth(now);
    setSliderTo(*m_dateRange);
}

void OrdersFilters::resetRange(const QDateTime &now)
{
    m_dateRange = Range{m_oldestOrderDate, now};
    setSliderTo(*m_dateRange);
}

void OrdersFilters::followSwitches(const QDateTime &now)
{
    m_dateRange = switchedRange(m_isCurrentMonthSelected, m_isPreviousMonthSelected, m_oldestOrderDate, now);
    setSliderTo(*m_dateRange);
}

void OrdersFilters::takeOldestDate(const QDateTime &oldest, const QDateTime &now)
{
    m_oldestOrderDate = QDateTime(oldest.date(), QTime(0, 0));
    m_dateRange = Range{m_oldestOrderDate, now};
    setSliderTo(*m_dateRange);
}

rules::ListFilters OrdersFilters::listFilters() const
{
    return {m_showOnlyOpen, m_showOnlyClosed, m_onlyNotInStatement, m_showArchivedOrders};
}

void OrdersFilters::setSliderTo(const Range &range)
{
    m_sliderMin = range.start.toMSecsSinceEpoch();
    m_sliderMax = range.end.toMSecsSinceEpoch();
}

} // namespace quorvel::app
