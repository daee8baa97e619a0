#include "app/orders/card/order_status_transitions.h"

#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_queries.h"
#include "app/data/stores/order_store.h"
#include "app/orders/deadline_alert_service.h"
#include "app/orders/orders_screen/order_view_state.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace o = order_columns;

namespace {
std::optional<QString> textOf(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The row the bar colour rule reads, from the order's view state.
engine::Row statusRow(const OrderViewState::Entry &entry)
{
    engine::Row row;
    row.insert(o::kIsClosed, entry.open && !entry.open->value() ? 1 : 0);
    row.insert(o::kToAccept, entry.toAccept && entry.toAccept->value() ? 1 : 0);
    const std::optional<QString> deadline = entry.deadline ? entry.deadline->value() : std::nullopt;
    row.insert(o::kDeadline, deadline ? QVariant(*deadline) : QVariant());
    return row;
}
} // namespace

OrderStatusTransitions::OrderStatusTransitions(OrderStore &orders, OrderQueries &queries, OrderViewState &viewState,
                                               DeadlineAlertService *alerts, QObject *parent)
    : QObject(parent), m_orders(orders), m_queries(queries), m_viewState(viewState), m_alerts(alerts)
{
}

void OrderStatusTransitions::refreshBarColor(qint64 orderId)
{
    OrderViewState::Entry *entry = m_viewState.entry(orderId);
    if (entry && entry->barColor)
        entry->barColor->setValue(m_viewState.determineBarColor(statusRow(*entry)));
}

QCoro::Task<> OrderStatusTransitions::toggleOpen(qint64 orderId, bool openAsShown)
{
    OrderViewState::Entry *entry = m_viewState.entry(orderId);
    if (!entry || !entry->open || (entry->finished && entry->finished->value()))
        co_return;
    QPointer<OrderStatusTransitions> self(this);
    const bool open = !openAsShown;
    entry->open->setValue(open);
    QString failure;
    try {
        co_await m_orders.updateOrderStatus(orderId, !open);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    entry = m_viewState.entry(orderId);
    if (!failure.isNull()) {
        // Shown at once, not written: the card goes back to what is stored.
        if (entry && entry->open)
            entry->open->setValue(openAsShown);
        refreshBarColor(orderId);
        emit failed(orderId, failure);
        co_return;
    }
    const std::optional<QString> deadline = entry && entry->deadline ? entry->deadline->value() : std::nullopt;
    if (!open && deadline) {
        const QDateTime when = QDateTime::fromString(*deadline, Qt::ISODateWithMs);
        if (when.isValid())
            co_await completeDeadline(orderId, when);
    }
    if (self)
        refreshBarColor(orderId);
}

QCoro::Task<> OrderStatusTransitions::completeDeadline(qint64 orderId, QDateTime deadline)
{
    QPointer<OrderStatusTransitions> self(this);
    const QString text = deadline.toString(Qt::ISODateWithMs);
    QString failure;
    try {
        co_await m_orders.updateDeadlineToNull(orderId, text);
        if (self) {
            if (OrderViewState::Entry *entry = m_viewState.entry(orderId)) {
                if (entry->deadline)
                    entry->deadline->setValue(std::nullopt);
                entry->lastDeadline = text;
            }
            refreshBarColor(orderId);
        }
        if (m_alerts)
            co_await m_alerts->refresh();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isNull())
        qInfo().noquote() << "Deadline cleared for order:" << orderId;
    else
        qWarning().noquote() << "Error clearing deadline for order" << orderId << ":" << failure;
}

QCoro::Task<> OrderStatusTransitions::syncOrderState(qint64 orderId)
{
    QPointer<OrderStatusTransitions> self(this);
    const engine::Rows rows = co_await m_queries.getOrderById(orderId);
    if (!self || rows.isEmpty())
        co_return;
    OrderViewState::Entry *entry = m_viewState.entry(orderId);
    if (!entry)
        co_return;
    const engine::Row &row = rows.first();
    if (entry->open)
        entry->open->setValue(row.value(o::kIsClosed).toInt() == 0);
    if (entry->toAccept)
        entry->toAccept->setValue(row.value(o::kToAccept).toInt() == 1);
    if (entry->deadline)
        entry->deadline->setValue(textOf(row, o::kDeadline));
    if (entry->toAcceptDate)
        entry->toAcceptDate->setValue(textOf(row, o::kToAcceptDate));
    if (entry->finished)
        entry->finished->setValue(row.value(o::kIsFinish).toInt() == 1);
    if (entry->barColor)
        entry->barColor->setValue(m_viewState.determineBarColor(row));
}

} // namespace quorvel::app
