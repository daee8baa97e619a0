#include "app/orders/orders_screen/state/pending_expansion.h"

#include "app/data/stores/order_columns.h"
#include "app/orders/orders_screen/order_view_state.h"

namespace quorvel::app {

void PendingExpansion::request(std::optional<int> orderNumber)
{
    m_pending = true;
    m_orderNumber = orderNumber;
}

void PendingExpansion::clear()
{
    m_pending = false;
    m_orderNumber.reset();
}

std::shared_ptr<OrderEntry> PendingExpansion::target(const OrderList &orders, std::optional<int> orderNumber)
{
    if (orders.isEmpty())
        return nullptr;
    for (const std::shared_ptr<OrderEntry> &order : orders) {
        const QVariant number = order->row.value(order_columns::kNumber);
        if (orderNumber && number.toInt() == *orderNumber && !number.isNull())
            return order;
    }
    return orders.first();
}

bool PendingExpansion::expandIn(const OrderList &orders, OrderViewState &viewState)
{
    if (!m_pending)
        return false;
    const std::shared_ptr<OrderEntry> expanded = target(orders, m_orderNumber);
    if (!expanded || !expanded->hasId())
        return false;
    for (const std::shared_ptr<OrderEntry> &order : orders) {
        if (!order->hasId())
            continue;
        if (order->id() == expanded->id())
            viewState.expandedFlag(order->id()).setValue(true);
        else if (OrderViewState::Entry *entry = viewState.entry(order->id()); entry && entry->expanded)
            entry->expanded->setValue(false);
    }
    clear();
    return true;
}

} // namespace quorvel::app
