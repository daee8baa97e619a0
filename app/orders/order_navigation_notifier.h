#pragma once

#include "app/orders/order_navigation_request.h"

#include <QObject>

#include <optional>

namespace quorvel::app {

// Carries the one pending order-navigation request to the orders page, which takes it.
class OrderNavigationNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setRequest(const OrderNavigationRequest &request);
    const std::optional<OrderNavigationRequest> &request() const { return m_request; }
    // Hands the pending request over and forgets it.
    std::optional<OrderNavigationRequest> takeRequest();

signals:
    void changed();

private:
    std::optional<OrderNavigationRequest> m_request;
};

} // namespace quorvel::app
