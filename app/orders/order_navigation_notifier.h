#pragma once

#include "app/orders/order_navigation_request.h"

#include <QObject>

#include <optional>

namespace quorvel::app {

// Holds the one pending order-navigation request until the orders page carries it out. A newer request replaces an
// unhandled older one. Producers post a request and then open page 2; the orders page reads pendingRequest() when it
// is built and on every change, carries the request out and clears it, so each request is carried out once.
class OrderNavigationNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Stores the request (its values are not checked) and notifies.
    void setRequest(const OrderNavigationRequest &request);
    // Forgets the pending request without notifying anybody.
    void clearRequest() { m_pendingRequest.reset(); }
    const std::optional<OrderNavigationRequest> &pendingRequest() const { return m_pendingRequest; }

signals:
    void changed();

private:
    std::optional<OrderNavigationRequest> m_pendingRequest;
};

} // namespace quorvel::app
