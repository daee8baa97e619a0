#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace quorvel::app {

class OrderEdits;
class OrderViewState;
class QuorvelDialog;

// The small dialogs an order card opens to change one field of its order, over `context`'s window. Each saves
// through OrderEdits, closes and shows a success notice; a refused input keeps it open.
namespace order_edit_dialogs {

static constexpr int kSuggestionsWidth = 280;
static constexpr int kSuggestionsMaxHeight = 240;
static constexpr int kDescriptionMaxLength = 50;
static constexpr int kDescriptionMaxLines = 5;

// The deadline picker's "Remove deadline / Set deadline" variant, starting at the order's deadline (else now).
QCoro::Task<> pickDeadlineDate(QWidget *context, OrderEdits &edits, OrderViewState &viewState, qint64 orderId);
// "Edit orderer": a field offering the selected client's orderers under it.
QuorvelDialog *showEditOrdererDialog(QWidget *context, OrderEdits &edits, std::shared_ptr<OrderEntry> order);
// "Edit price": an amount field (AmountInput) starting with the stored total unrounded.
QuorvelDialog *showEditPriceDialog(QWidget *context, OrderEdits &edits, std::shared_ptr<OrderEntry> order,
                                   double total);
// "Edit description": up to 50 characters typed (a longer stored description is shown whole) on up to five lines.
QuorvelDialog *showEditDescriptionDialog(QWidget *context, OrderEdits &edits, std::shared_ptr<OrderEntry> order);

} // namespace order_edit_dialogs
} // namespace quorvel::app
