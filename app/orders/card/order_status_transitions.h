#pragma once

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

class DeadlineAlertService;
class OrderQueries;
class OrderStore;
class OrderViewState;

// The status changes an order card makes: opening and closing, completing the deadline that closing implies, and
// reading the order's stored state back into its view state. The card shows a change at once and then writes it; a
// write that fails takes the shown change back and says so (failed()).
class OrderStatusTransitions : public QObject {
    Q_OBJECT
public:
    OrderStatusTransitions(OrderStore &orders, OrderQueries &queries, OrderViewState &viewState,
                           DeadlineAlertService *alerts, QObject *parent = nullptr);

    // Opens a closed order or closes an open one (`openAsShown` is the flag the card showed). Closing completes a set
    // deadline. Nothing happens to an archived order.
    QCoro::Task<> toggleOpen(qint64 orderId, bool openAsShown);
    // Moves the deadline into last_deadline; never throws.
    QCoro::Task<> completeDeadline(qint64 orderId, QDateTime deadline);
    // Copies the order's stored state into its view state.
    QCoro::Task<> syncOrderState(qint64 orderId);

signals:
    // A change could not be written and was taken back.
    void failed(qint64 orderId, const QString &error);

private:
    void refreshBarColor(qint64 orderId);

    OrderStore &m_orders;
    OrderQueries &m_queries;
    OrderViewState &m_viewState;
    DeadlineAlertService *m_alerts;
};

} // namespace quorvel::app
