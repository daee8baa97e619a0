#pragma once

#include "app/data/stores/order_queries.h"
#include "app/orders/orders_screen/orders_screen_rules.h"

#include <QDateTime>

#include <optional>

namespace quorvel::engine {
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

// The switches and the date range of the orders screen: only open, only closed, only not in a statement and the
// archived orders; This month and Last month, of which at most one is on; the range the list is read for, the oldest
// order's day and the slider's bounds. The month switches and the archived switch are kept in the preferences. It
// holds values and their rules only: what follows a change (the signals, the loads) is its owner's.
class OrdersFilters {
public:
    using Range = orders_screen_rules::Range;

    static inline const QDate kDefaultOldestDate = QDate(2023, 5, 16);

    // The range runs from the default oldest day to now until the oldest order's day is known.
    OrdersFilters(engine::Preferences &preferences, const QDateTime &now);

    // The range the month switches give: this month, last month, or from the oldest order's day to now.
    static Range switchedRange(bool currentMonth, bool previousMonth, const QDateTime &oldest, const QDateTime &now);
    // The range as the queries take it (none for none).
    static std::optional<OrderQueries::DateRange> queryRange(const std::optional<Range> &range);

    // The two month switches and the archived switch as stored (off, off and on when never stored).
    void loadStoredSwitches();
    // Only open on turns only closed off, and the other way round.
    void setOnlyOpen(bool on);
    void setOnlyClosed(bool on);
    void setOnlyNotInStatement(bool on) { m_onlyNotInStatement = on; }
    // Only open, only closed and only not in a statement off.
    void clearListSwitches();
    void setShowArchived(bool on) { m_showArchivedOrders = on; }
    void storeShowArchived();
    // This month (current) or Last month turned on or off; turning one on turns the other off.
    void switchMonth(bool current, bool on);
    // Stores both month switches after switchMonth.
    void storeMonthSwitches(bool current, bool on);
    // The range and the slider's bounds: the month of the switch (current: this month, else last month)...
    void showMonth(bool current, const QDateTime &now);
    // ... the oldest order's day to now ...
    void resetRange(const QDateTime &now);
    // ... the range the switches give ...
    void followSwitches(const QDateTime &now);
    // ... or what the slider was let go at (the slider's bounds stay).
    void setRange(const Range &range) { m_dateRange = range; }
    // The oldest order's date read: its day starts the slider, the range runs from it to now.
    void takeOldestDate(const QDateTime &oldest, const QDateTime &now);

    bool showOnlyOpen() const { return m_showOnlyOpen; }
    bool showOnlyClosed() const { return m_showOnlyClosed; }
    bool onlyNotInStatement() const { return m_onlyNotInStatement; }
    bool showArchivedOrders() const { return m_showArchivedOrders; }
    bool isCurrentMonthSelected() const { return m_isCurrentMonthSelected; }
    bool isPreviousMonthSelected() const { return m_isPreviousMonthSelected; }
    bool isMonthSelected() const { return m_isCurrentMonthSelected || m_isPreviousMonthSelected; }
    std::optional<Range> dateRange() const { return m_dateRange; }
    std::optional<OrderQueries::DateRange> queryRange() const { return queryRange(m_dateRange); }
    QDateTime oldestOrderDate() const { return m_oldestOrderDate; }
    qint64 sliderMin() const { return m_sliderMin; }
    qint64 sliderMax() const { return m_sliderMax; }
    orders_screen_rules::ListFilters listFilters() const;

private:
    void setSliderTo(const Range &range);

    engine::Preferences &m_preferences;
    bool m_showOnlyOpen = false;
    bool m_showOnlyClosed = false;
    bool m_onlyNotInStatement = false;
    bool m_showArchivedOrders = true;
    bool m_isCurrentMonthSelected = false;
    bool m_isPreviousMonthSelected = false;
    std::optional<Range> m_dateRange;
    QDateTime m_oldestOrderDate;
    qint64 m_sliderMin = 0;
    qint64 m_sliderMax = 0;
};

} // namespace quorvel::app
