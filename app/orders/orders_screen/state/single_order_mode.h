#pragma once

#include <QtGlobal>

#include <optional>

namespace quorvel::app {

// The orders screen showing one order alone, as a navigation request asked: the client and the number of that order.
// The list's own loads stand still meanwhile; the back row ends it.
class SingleOrderMode {
public:
    struct Order {
        qint64 clientId = 0;
        int number = 0;
    };

    bool isOn() const { return m_order.has_value(); }
    std::optional<Order> order() const { return m_order; }
    void enter(qint64 clientId, int number) { m_order = Order{clientId, number}; }
    void leave() { m_order.reset(); }

private:
    std::optional<Order> m_order;
};

} // namespace quorvel::app
