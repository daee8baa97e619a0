#pragma once

#include "app/orders/orders_screen/orders_screen_rules.h"

#include <QObject>

#include <qcoro/qcorotask.h>

class QWidget;

namespace quorvel::app {

class OrdersCardScreenState;
class OrderStore;

// Opens or closes all orders of the selected client from one period at once (this month, the month before, or all
// since 2000), whatever the list shows; deleted and archived orders stay as they are, closing clears the deadlines.
// The list is read again and a notice over `context`'s window says how many orders the change covered, or what went
// wrong.
class BulkStatusChange : public QObject {
    Q_OBJECT
public:
    using Period = orders_screen_rules::BulkPeriod;

    BulkStatusChange(OrdersCardScreenState &state, OrderStore &orders, QObject *parent = nullptr);

    bool hasSelectedClient() const;
    QCoro::Task<> bulkUpdateOrderStatus(QWidget *context, Period period, bool close);

    // The period as the dialog and the notice name it.
    static QString periodLabel(Period period);

private:
    OrdersCardScreenState &m_state;
    OrderStore &m_orders;
};

// The dialog behind the bottom bar's lock: the three periods under "Close" and again under "Open"; a tap closes it
// and starts the change without waiting for it. Without a selected client only a notice shows.
void showBulkStatusModal(QWidget *context, BulkStatusChange &change);

} // namespace quorvel::app
