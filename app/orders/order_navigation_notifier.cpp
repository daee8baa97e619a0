#include "app/orders/order_navigation_notifier.h"

namespace quorvel::app {

void OrderNavigationNotifier::setRequest(const OrderNavigationRequest &request)
{
    m_pendingRequest = request;
    emit changed();
}

} // namespace quorvel::app
