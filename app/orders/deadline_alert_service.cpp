#include "app/orders/deadline_alert_service.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/time/clock.h"

#include <QDateTime>
#include <QTimer>

namespace quorvel::app {

namespace {

// Deadlines of the orders that are neither deleted nor finished, of clients that are not hidden.
QString openDeadlinesSql()
{
    return QStringLiteral("SELECT z.deadline FROM %1 z JOIN %2 k ON z.klient_id = k.id "
                          "WHERE z.deadline IS NOT NULL AND z.is_deleted = ? AND z.is_finish = ? AND k.is_hidden = ?")
        .arg(tables::kOrder, tables::kClient);
}

QVariantList openDeadlinesArguments()
{
    return QVariantList() << 0 << 0 << 0;
}

// A deadline is overdue when it is an ISO-8601 date or date-time before `now`; a date alone stands for its
// local midnight, a date-time without an offset for a local time. Anything else is no deadline.
bool isOverdue(const QVariant &deadline, const QDateTime &now)
{
    if (deadline.typeId() != QMetaType::QString)
        return false;
    const QDateTime due = QDateTime::fromString(deadline.toString(), Qt::ISODateWithMs);
    return due.isValid() && due < now;
}

bool anyOverdue(const engine::Rows &rows, const QDateTime &now)
{
    for (const engine::Row &row : rows) {
        if (isOverdue(row.value(QStringLiteral("deadline")), now))
            return true;
    }
    return false;
}

QVariantMap alertDotArguments(bool active)
{
    QVariantMap arguments;
    arguments.insert(engine::channel_names::kActiveArgument, active);
    return arguments;
}

// Takes the messenger alone, so a check in flight never needs the service that started it.
QCoro::Task<> runCheck(engine::BinaryMessenger *messenger)
{
    const std::shared_ptr<engine::Database> database = co_await DatabaseHelper::instance().database();
    const engine::Rows rows = co_await database->rawQuery(openDeadlinesSql(), openDeadlinesArguments());
    const QVariantMap arguments = alertDotArguments(anyOverdue(rows, engine::Clock::instance().now()));
    try {
        const engine::MethodChannel menubar(engine::channel_names::kMenubar, *messenger);
        co_await menubar.invokeMethod(engine::channel_names::kSetAlertDot, arguments);
    } catch (const std::exception &) {
        // No host, or one that failed: the dot stays as it was.
    }
}

} // namespace

DeadlineAlertService::DeadlineAlertService(engine::BinaryMessenger &messenger, QObject *parent)
    : QObject(parent), m_messenger(messenger)
{
}

DeadlineAlertService &DeadlineAlertService::instance()
{
    static DeadlineAlertService service;
    return service;
}

void DeadlineAlertService::start()
{
    instance().startChecks();
}

QCoro::Task<> DeadlineAlertService::refresh()
{
    return instance().check();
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
    return runCheck(&m_messenger);
}

} // namespace quorvel::app
