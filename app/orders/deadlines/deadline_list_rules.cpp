#include "app/orders/deadlines/deadline_list_rules.h"

#include "app/core/stored_date_time.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"

#include <QDate>

#include <algorithm>
#include <stdexcept>

namespace quorvel::app::deadline_list_rules {

namespace {
namespace o = order_columns;
namespace c = client_columns;

constexpr qint64 kMsPerMinute = 60 * 1000;
constexpr qint64 kMsPerHour = 60 * kMsPerMinute;

DeadlineItem itemOf(const engine::Row &row, const QString &unknownClient)
{
    const QString text = row.value(o::kDeadline).toString();
    const std::optional<StoredDateTime> deadline = StoredDateTime::parse(text);
    if (!deadline)
        throw std::runtime_error("unreadable deadline: " + text.toStdString());
    const QVariant client = row.value(c::kName);
    const QVariant description = row.value(o::kDescription);
    DeadlineItem item;
    item.deadline = deadline->instant();
    item.clientName = client.isNull() ? unknownClient : client.toString();
    item.description = description.isNull() ? QString() : description.toString();
    item.clientId = row.value(o::kClientId).toInt();
    item.orderNumber = row.value(o::kNumber).toInt();
    return item;
}

QString hoursAndMinutes(qint64 ms)
{
    const qint64 hours = ms / kMsPerHour;
    const qint64 minutes = ms / kMsPerMinute - 60 * hours;
    if (hours == 0)
        return QString::number(minutes) + QStringLiteral(" min");
    return QString::number(hours) + QStringLiteral("h ") + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) +
           QStringLiteral("min");
}
} // namespace

QList<DeadlineItem> itemsFromRows(const engine::Rows &rows, const QString &unknownClient)
{
    struct ClientGroup {
        QString name;
        QList<DeadlineItem> items;
    };
    struct DayGroup {
        QDate day;
        QList<ClientGroup> clients;
    };
    QList<DayGroup> days;
    for (const engine::Row &row : rows) {
        if (row.value(o::kClientId).isNull() || row.value(o::kNumber).isNull())
            continue;
        const DeadlineItem item = itemOf(row, unknownClient);
        auto day = std::find_if(days.begin(), days.end(),
                                [&](const DayGroup &group) { return group.day == item.deadline.date(); });
        if (day == days.end())
            day = days.insert(days.end(), DayGroup{item.deadline.date(), {}});
        auto client = std::find_if(day->clients.begin(), day->clients.end(),
                                   [&](const ClientGroup &group) { return group.name == item.clientName; });
        if (client == day->clients.end())
            client = day->clients.insert(day->clients.end(), ClientGroup{item.clientName, {}});
        client->items.append(item);
    }
    QList<DeadlineItem> items;
    for (const DayGroup &day : days)
        for (const ClientGroup &client : day.clients)
            items.append(client.items);
    return items;
}

QList<DeadlineItem> sortedByDaysRemaining(QList<DeadlineItem> items, const QDateTime &now)
{
    std::stable_sort(items.begin(), items.end(), [&](const DeadlineItem &a, const DeadlineItem &b) {
        return a.daysRemaining(now) < b.daysRemaining(now);
    });
    return items;
}

QString formatTimeRemaining(const QDateTime &deadline, const QDateTime &now)
{
    const qint64 left = now.msecsTo(deadline);
    if (left < 0)
        return QStringLiteral("-") + hoursAndMinutes(-left);
    return hoursAndMinutes(left);
}

std::optional<int> minutesLeftToday(const DeadlineItem &item, const QDateTime &now)
{
    const qint64 left = now.msecsTo(item.deadline);
    if (left < 0 || item.daysRemaining(now) != 0)
        return std::nullopt;
    return int(left / kMsPerMinute);
}

Pulse pulseFor(int minutesLeft)
{
    if (minutesLeft == 60 || minutesLeft == 30 || minutesLeft == 25 || minutesLeft == 20)
        return Pulse::approaching;
    if (minutesLeft >= 1 && minutesLeft <= 15)
        return Pulse::imminent;
    return Pulse::none;
}

} // namespace quorvel::app::deadline_list_rules
