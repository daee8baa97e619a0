#pragma once

#include "app/orders/orders_screen/order_entry.h"
#include "app/orders/orders_screen/state/displayed_orders.h"

#include <optional>

namespace quorvel::app {

class OrderViewState;

// An order to expand once the list shows: the one of the asked number (a navigation request's, a duplicate's), else
// the first order shown. It waits until a list with orders is there.
class PendingExpansion {
public:
    bool isPending() const { return m_pending; }
    void request(std::optional<int> orderNumber);
    void clear();

    // The order to expand in the list: the first of the asked number, else the first; none in an empty list.
    static std::shared_ptr<OrderEntry> target(const OrderList &orders, std::optional<int> orderNumber);
    // The same as a place in a displayed list; -1 in an empty list.
    static qsizetype targetPlace(const DisplayedOrders &orders, std::optional<int> orderNumber);
    // Expands the order asked for and folds the others (an order without an expanded flag yet gets one folded when it
    // is first drawn); true when it did, and nothing is pending any more. An order of no id waits.
    bool expandIn(const DisplayedOrders &orders, OrderViewState &viewState);
    bool expandIn(const OrderList &orders, OrderViewState &viewState);

private:
    bool m_pending = false;
    std::optional<int> m_orderNumber;
};

} // namespace quorvel::app
