#include "app/orders/card/order_status_transitions.h"

#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_queries.h"
#include "app/data/stores/order_store.h"
#include "app/orders/card/order_note_format.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/deadline_alert_service.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace o = order_columns;
namespace f = order_note_format;

namespace {
std::optional<QString> textOf(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QString messageOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}
} // namespace

OrderStatusTransitions::OrderStatusTransitions(OrdersCardScreenState &state, OrderStore &orders, OrderQueries &queries,
                                               OrderLifecycle &lifecycle, OrderNotes *notes,
                                               DeadlineAlertService *alerts, QObject *parent)
    : QObject(parent), m_state(state), m_orders(orders), m_queries(queries), m_lifecycle(lifecycle), m_notes(notes),
      m_alerts(alerts)
{
}

bool OrderStatusTransitions::isArchived(qint64 orderId) const
{
    const OrderViewState::Entry *entry = m_state.viewState().entry(orderId);
    return entry && entry->finished && entry->finished->value();
}

QDateTime OrderStatusTransitions::now() const
{
    return m_notes ? m_notes->now() : engine::Clock::instance().now();
}

void OrderStatusTransitions::refreshBarColor(qint64 orderId)
{
    m_state.viewState().refreshBarColor(orderId);
}

QCoro::Task<> OrderStatusTransitions::toggleOpen(qint64 orderId, bool openAsShown)
{
    OrderViewState::Entry *entry = m_state.viewState().entry(orderId);
    if (!entry || !entry->open || isArchived(orderId))
        co_return;
    QPointer<OrderStatusTransitions> self(this);
    const bool open = !openAsShown;
    entry->open->setValue(open);
    QString failure;
    try {
        co_await m_orders.updateOrderStatus(orderId, !open);
    } catch (const std::exception &error) {
        failure = messageOf(error);
    }
    if (!self)
        co_return;
    entry = m_state.viewState().entry(orderId);
    if (!failure.isNull()) {
        // Shown at once, not written: the card goes back to what is stored.
        if (entry && entry->open)
            entry->open->setValue(openAsShown);
        refreshBarColor(orderId);
        emit failed(orderId, failure);
        co_return;
    }
    const std::optional<QString> deadline = entry && entry->deadline ? entry->deadline->value() : std::nullopt;
    const std::optional<QDateTime> when = orders_screen_rules::parseDeadline(deadline);
    if (!open && when)
        co_await completeDeadline(orderId, *when);
    if (self)
        refreshBarColor(orderId);
}

QCoro::Task<> OrderStatusTransitions::toggleSentForApproval(qint64 orderId, bool sentAsShown,
                                                            std::optional<QString> rowDeadline)
{
    OrderViewState::Entry *entry = m_state.viewState().entry(orderId);
    if (!entry || !entry->toAccept || isArchived(orderId))
        co_return;
    QPointer<OrderStatusTransitions> self(this);
    const bool send = !sentAsShown;
    entry->toAccept->setValue(send);
    // The deadline the line names: the one in force, else the row's, else the one completed last.
    std::optional<QString> reference = entry->deadline ? entry->deadline->value() : std::nullopt;
    if (!reference)
        reference = rowDeadline;
    if (!reference)
        reference = entry->lastDeadline;
    const std::optional<QDateTime> deadline = orders_screen_rules::parseDeadline(reference);

    QString failure;
    try {
        const engine::Rows rows = co_await m_queries.getOrderById(orderId);
        const bool closed = !rows.isEmpty() && rows.first().value(o::kIsClosed).toInt() == 1;
        co_await m_orders.updateToAcceptStatus(orderId, send);
        // Sending a closed order reopens it; accepting leaves it closed.
        if (send && closed)
            co_await m_orders.updateOrderStatus(orderId, false);
    } catch (const std::exception &error) {
        failure = messageOf(error);
    }
    if (!self)
        co_return;
    if (!failure.isNull()) {
        if (OrderViewState::Entry *shown = m_state.viewState().entry(orderId); shown && shown->toAccept)
            shown->toAccept->setValue(sentAsShown);
        // A send that reopened the order before failing is read back as stored.
        co_await syncOrderState(orderId);
        if (self)
            emit failed(orderId, failure);
        co_return;
    }
    co_await syncOrderState(orderId);
    if (!self)
        co_return;
    const QDateTime at = now();
    if (m_notes) {
        const f::NoteEntry line = send ? f::sentForApprovalEntry(deadline, at, m_notes->formats())
                                       : f::acceptedEntry(deadline, at, m_notes->formats());
        co_await m_notes->appendNoteEntry(orderId, line);
        if (!self)
            co_return;
    }
    if (send) {
        if (OrderViewState::Entry *sent = m_state.viewState().entry(orderId); sent && sent->toAcceptDate)
            sent->toAcceptDate->setValue(at.toString(Qt::ISODateWithMs));
        if (deadline)
            co_await completeDeadline(orderId, *deadline);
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
        co_await m_lifecycle.clearDeadline(orderId, text);
        if (self) {
            if (OrderViewState::Entry *entry = m_state.viewState().entry(orderId)) {
                if (entry->deadline)
                    entry->deadline->setValue(std::nullopt);
                entry->lastDeadline = text;
            }
            refreshBarColor(orderId);
        }
        if (m_alerts)
            co_await m_alerts->refresh();
    } catch (const std::exception &error) {
        failure = messageOf(error);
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
    OrderViewState &viewState = m_state.viewState();
    OrderViewState::Entry *entry = viewState.entry(orderId);
    const engine::Row &row = rows.first();
    if (entry) {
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
            entry->barColor->setValue(viewState.determineBarColor(row));
    }
    m_state.synchronizeOrderField(orderId, o::kIncludedInStatement, row.value(o::kIncludedInStatement).toInt());
}

QCoro::Task<> OrderStatusTransitions::removeStatementInclusion(qint64 orderId)
{
    QPointer<OrderStatusTransitions> self(this);
    co_await m_orders.updateOrderStatementInclusion(orderId);
    if (self)
        m_state.synchronizeOrderField(orderId, o::kIncludedInStatement, 0);
}

QCoro::Task<> OrderStatusTransitions::deleteOrder(qint64 orderId)
{
    if (isArchived(orderId))
        co_return;
    QPointer<OrderStatusTransitions> self(this);
    co_await m_lifecycle.deleteOrder(orderId);
    if (self)
        m_state.removeOrder(orderId);
}

} // namespace quorvel::app
