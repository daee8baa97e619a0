#include "app/orders/deadline_alert_service.h"

#include "app/core/detached_task.h"
#include "app/core/stored_date_time.h"
#include "app/data/stores/order_queries.h"
#include "app/platform/alert_dot_channel.h"
#include "engine/time/clock.h"

#include <QDateTime>
#include <QTimer>

namespace quorvel::app {

namespace {

// A deadline is overdue when it is an ISO-8601 date or date-time before `now`; a date alone stands for its
// local midnight, a date-time without an offset for a local time. Anything else is no deadline. It runs on the
// database's thread, for each deadline read, until one is overdue.
bool isOverdue(const QVariant &deadline, qint64 nowMSecs)
{
    if (deadline.typeId() != QMetaType::QString)
        return false;
    const std::optional<StoredDateTime> due = StoredDateTime::parse(deadline);
    return due && due->instant().toMSecsSinceEpoch() < nowMSecs;
}

// Made outside the coroutine: GCC 12 may destroy a lambda made next to a co_await twice.
std::function<bool(const QVariant &)> overdueAt(const QDateTime &now)
{
    return [nowMSecs = now.toMSecsSinceEpoch()](const QVariant &deadline) { return isOverdue(deadline, nowMSecs); };
}

// Takes the queries and the messenger alone, so a check in flight never needs the service that started it.
QCoro::Task<> runCheck(OrderQueries *queries, engine::BinaryMessenger *messenger)
{
    const std::function<bool(const QVariant &)> overdueNow = overdueAt(engine::Clock::instance().now());
    const bool overdue = co_await queries->anyOpenOrderDeadline(overdueNow);
    AlertDotChannel alertDot(*messenger);
    co_await alertDot.setAlertDot(overdue);
}

} // namespace

DeadlineAlertService::DeadlineAlertService(OrderQueries &queries, engine::BinaryMessenger &messenger, QObject *parent)
    : QObject(parent), m_queries(queries), m_messenger(messenger)
{
}

void DeadlineAlertService::startChecks(std::chrono::milliseconds interval)
{
    if (m_timer)
        return;
    runDetached(check());
    m_timer = new QTimer(this);
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, [this] { runDetached(check()); });
    m_timer->start();
}

QCoro::Task<> DeadlineAlertService::check()
{
    return runCheck(&m_queries, &m_messenger);
}

} // namespace quorvel::app
