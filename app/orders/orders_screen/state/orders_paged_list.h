#pragma once

#include "app/data/stores/order_queries.h"
#include "app/orders/orders_screen/order_entry.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/orders/orders_screen/state/displayed_orders.h"
#include "app/ui/state/real_notifier.h"

#include <QObject>

#include <optional>

namespace quorvel::app {

class OrderViewState;
class PendingExpansion;

// The orders screen's two lists and their paging: the loaded list (the client's orders read page by page, newest
// first) and the displayed list (every order that passes, which the screen counts and sums), the page to read next,
// whether there are more and whether a read is on its way (the loading entry).
//
// The displayed list holds whole only the orders the screen draws; the others are summaries of their id, number and
// total (DisplayedOrders), a few numbers each. A list of other switches shows its drawn orders first: until its count
// arrives the displayed list holds them alone, and the count and total stay those of the last list counted.
class OrdersPagedList : public QObject {
    Q_OBJECT
public:
    // What a displayed list was made for: the client, the search text, the range and the switches.
    struct ListKey {
        qint64 clientId = 0;
        QString query;
        std::optional<OrderQueries::DateRange> range;
        orders_screen_rules::ListFilters filters;
        bool operator==(const ListKey &) const = default;
    };

    // The view state the drop-target flags and the cards' values are kept in.
    explicit OrdersPagedList(OrderViewState &viewState, QObject *parent = nullptr);

    const OrderList &orders() const { return m_orders; }
    // The displayed list as it is held.
    const DisplayedOrders &displayedOrders() const { return m_displayed; }
    // The displayed list with every order as an entry (DisplayedOrders::entries): an entry per order, made at each
    // call, for reading the list whole; the orders held whole are the ones the screen draws.
    OrderList filteredOrders() const { return m_displayed.entries(); }
    bool isDisplayedListCounted() const { return m_listCounted; }
    int displayedCount() const;
    RealNotifier &totalDisplayedCost() { return m_totalDisplayedCost; }
    int currentPage() const { return m_currentPage; }
    // Where the next page begins: after the last order the pages read (none before the first page). A removed order
    // leaves it as it is.
    const std::optional<OrderQueries::PageStart> &nextStart() const { return m_nextStart; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_isLoading; }

    // A fresh copy of each row with its sessions and an observable total that the running total follows.
    OrderList entriesOf(const engine::Rows &rows, const OrderQueries::SessionsByOrder &corrections,
                        const OrderQueries::SessionsByOrder &work);
    // The counted list: the drawn orders whole, the others as their summaries.
    static DisplayedOrders withSummaries(const QList<OrderQueries::OrderTotal> &listed, const OrderList &drawn);

    // A displayed list that holds every order that passes, with its total (key: what it was made for, none for a
    // search or one order alone; stamp: the register its orders were read from, none when not all from one).
    void setDisplayed(DisplayedOrders orders, double total, std::optional<ListKey> key = std::nullopt,
                      std::optional<OrderQueries::WriteStamp> stamp = std::nullopt);
    // The same with every order held whole.
    void setDisplayed(const OrderList &orders, double total, std::optional<ListKey> key = std::nullopt,
                      std::optional<OrderQueries::WriteStamp> stamp = std::nullopt);
    // Whether the displayed list is counted for this key, with every order as the register of this stamp holds it.
    bool isCountedAt(const ListKey &key, const OrderQueries::WriteStamp &stamp) const;
    // A page's drawn orders, read from the register the counted list was read from, take their places in it; the
    // other orders stay as they are and the total is summed again. False, with nothing changed, when the list does
    // not hold every one of them or holds another order that is drawn as a summary: such a list is read again whole.
    bool showPageInCountedList(const OrderList &page);
    // The drawn orders of a filter pass, shown before the list is counted: in place in the counted list when it was
    // made for the same, else alone.
    void showDrawnOrders(const OrderList &drawn, const ListKey &key);
    void recalculateTotalDisplayedCost();
    // Both lists empty, counted, from the first page.
    void emptyLists();
    // The same, with more to read, said at once.
    void startOver();
    // The cards' values of orders read together for the lists; the drop targets are then kept for the orders shown
    // (these, while none is shown yet).
    void initializeOrderStateNotifiers(const OrderList &orders);
    void appendLoaded(const OrderList &orders) { m_orders << orders; }
    void setLoaded(const OrderList &orders) { m_orders = orders; }
    void nextPage() { ++m_currentPage; }
    // A page was read whose last order is this row: the next page begins after it.
    void pageReadUpTo(const engine::Row &last);
    void setHasMore(bool hasMore) { m_hasMore = hasMore; }
    // The loading entry shows or goes; said only when that changed.
    void setLoading(bool loading);
    // The flag alone, for a change said with others.
    void setLoadingFlag(bool loading) { m_isLoading = loading; }
    // The loading entry goes, said in any case.
    void endLoading();
    // Expands the order the expansion waits for, once the displayed list shows it.
    void expandPending(PendingExpansion &expansion);

    // Sets one column of the order in both lists (the first row of that id in each).
    void synchronizeOrderField(qint64 orderId, const QString &column, const QVariant &value);
    // The same for each of these orders, in one pass over each list.
    void synchronizeOrdersField(const QSet<qint64> &orderIds, const QString &column, const QVariant &value);
    // The revision count of a displayed order, in its row and its card's value.
    void updateCorrectionCount(qint64 orderId, int count);
    // The order leaves both lists; the displayed total follows.
    void removeOrder(qint64 orderId);

signals:
    // The displayed list, the loading entry or an order's view state.
    void listChanged();

private:
    OrderViewState &m_viewState;
    OrderList m_orders;
    DisplayedOrders m_displayed;
    bool m_listCounted = true;
    // The count shown while the displayed list waits for its count.
    int m_countShown = 0;
    // What the counted displayed list was made for, and the register its orders were read from.
    std::optional<ListKey> m_countedKey;
    std::optional<OrderQueries::WriteStamp> m_countedStamp;
    RealNotifier m_totalDisplayedCost;
    int m_currentPage = 0;
    std::optional<OrderQueries::PageStart> m_nextStart;
    bool m_hasMore = true;
    bool m_isLoading = false;
};

} // namespace quorvel::app
