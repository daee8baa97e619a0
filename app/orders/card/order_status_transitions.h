#pragma once

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class DeadlineAlertService;
class OrderLifecycle;
class OrderNotes;
class OrderQueries;
class OrderStore;
class OrdersCardScreenState;

// The status changes an order card makes: opening and closing, sending for approval and accepting, completing the
// deadline that closing and sending imply, reading the order's stored state back into its view state, taking the
// order out of its statement and deleting it. A flag the card shows at once and then writes is taken back when the
// write fails, and failed() says so. Nothing happens to an archived order.
class OrderStatusTransitions : public QObject {
    Q_OBJECT
public:
    // notes: where the send and accept lines go (none: no lines); alerts: the tray's overdue dot (none: not renewed).
    OrderStatusTransitions(OrdersCardScreenState &state, OrderStore &orders, OrderQueries &queries,
                           OrderLifecycle &lifecycle, OrderNotes *notes, DeadlineAlertService *alerts,
                           QObject *parent = nullptr);

    // Opens a closed order or closes an open one (`openAsShown` is the flag the card showed). Closing completes a set
    // deadline.
    QCoro::Task<> toggleOpen(qint64 orderId, bool openAsShown);
    // Sends the order for approval or marks it accepted (`sentAsShown` is the flag the card showed; `rowDeadline` the
    // card's row's deadline, the second place the deadline named in the note line is looked for). Sending a closed
    // order reopens it; accepting keeps it closed. Sending completes the deadline after the line is written.
    QCoro::Task<> toggleSentForApproval(qint64 orderId, bool sentAsShown, std::optional<QString> rowDeadline);
    // Moves the deadline into last_deadline; never throws.
    QCoro::Task<> completeDeadline(qint64 orderId, QDateTime deadline);
    // Copies the order's stored state into its view state and its statement flag into the screen's rows.
    QCoro::Task<> syncOrderState(qint64 orderId);
    // The order no longer counts as settled in a statement; its badge goes. A database error reaches the caller.
    QCoro::Task<> removeStatementInclusion(qint64 orderId);
    // The soft delete (the order folder renamed with "_DELETED", the row marked), then the order leaves the screen's
    // lists. An error reaches the caller with the order still listed.
    QCoro::Task<> deleteOrder(qint64 orderId);

    bool isArchived(qint64 orderId) const;

signals:
    // A change could not be written and was taken back.
    void failed(qint64 orderId, const QString &error);

private:
    void refreshBarColor(qint64 orderId);
    QDateTime now() const;

    OrdersCardScreenState &m_state;
    OrderStore &m_orders;
    OrderQueries &m_queries;
    OrderLifecycle &m_lifecycle;
    OrderNotes *m_notes;
    DeadlineAlertService *m_alerts;
};

} // namespace quorvel::app
