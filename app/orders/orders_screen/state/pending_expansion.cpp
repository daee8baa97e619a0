#include "app/orders/orders_screen/state/pending_expansion.h"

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
    const qsizetype place = targetPlace(DisplayedOrders(orders), orderNumber);
    return place < 0 ? nullptr : orders.at(place);
}

qsizetype PendingExpansion::targetPlace(const DisplayedOrders &orders, std::optional<int> orderNumber)
{
    if (orders.isEmpty())
        return -1;
    for (qsizetype place = 0; orderNumber && place < orders.size(); ++place) {
        const QVariant number = orders.number(place);
        if (number.toInt() == *orderNumber && !number.isNull())
            return place;
    }
    return 0;
}

bool PendingExpansion::expandIn(const DisplayedOrders &orders, OrderViewState &viewState)
{
    if (!m_pending)
        return false;
    const qsizetype expanded = targetPlace(orders, m_orderNumber);
    if (expanded < 0 || !orders.hasId(expanded))
        return false;
    const qint64 expandedId = orders.id(expanded);
    for (qsizetype place = 0; place < orders.size(); ++place) {
        if (!orders.hasId(place))
            continue;
        const qint64 id = orders.id(place);
        if (id == expandedId)
            viewState.expandedFlag(id).setValue(true);
        else if (OrderViewState::Entry *entry = viewState.entry(id); entry && entry->expanded)
            entry->expanded->setValue(false);
    }
    clear();
    return true;
}

bool PendingExpansion::expandIn(const OrderList &orders, OrderViewState &viewState)
{
    return m_pending && expandIn(DisplayedOrders(orders), viewState);
}

} // namespace quorvel::app
