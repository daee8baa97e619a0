#include "app/orders/order_navigation_notifier.h"

namespace quorvel::app {

void OrderNavigationNotifier::setRequest(const OrderNavigationRequest &request)
{
    m_request = request;
    emit changed();
}

std::optional<OrderNavigationRequest> OrderNavigationNotifier::takeRequest()
{
    return std::exchange(m_request, std::nullopt);
}

} // namespace quorvel::app
