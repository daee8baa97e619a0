#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace quorvel::app {

class OrderStatusTransitions;

// The questions an order card asks before a status change that cannot be taken back with one tap.
namespace order_status_dialogs {

// "Remove “settled” status?": on yes the order leaves its statement and its settled badge goes.
QCoro::Task<> confirmRemoveStatementInclusion(QWidget *context, OrderStatusTransitions &transitions, qint64 orderId);
// "Are you sure you want to delete this order?": Delete deletes the order, then the dialog closes and a notice says
// so; a failed deletion keeps the dialog open and the order listed.
void confirmOrderDeletion(QWidget *context, OrderStatusTransitions &transitions, qint64 orderId);

} // namespace order_status_dialogs
} // namespace quorvel::app
