#include "app/data/stores/app_usage_store.h"

#include "app/core/stored_date_time.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/app_usage_columns.h"
#include "app/data/stores/order_columns.h"

#include <QStringList>

#include <utility>

namespace quorvel::app {

namespace {
namespace u = app_usage_columns;

// A statement and its bound values, built outside the coroutines: GCC 12 miscompiles brace lists
// inside coroutine bodies.
struct Statement {
    QString sql;
    QVariantList args;
};

// Adds the seconds to the row of the same day, application and order. The update time only moves
// forward: a delta that carries an earlier time than the row's (an older batch written late, a clock
// set back) adds its seconds and leaves the newer time in place. The texts are ISO-8601 local times
// and compare as text.
QString upsertSql()
{
    const QStringList columns = QStringList() << u::kDate << u::kAppName << u::kOrderId << u::kSeconds << u::kUpdatedAt;
    return QStringLiteral("INSERT INTO ") + tables::kAppUsageDaily + QStringLiteral(" (") +
           columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, ?, ?, ?) ON CONFLICT(") + u::kDate +
           QStringLiteral(", ") + u::kAppName + QStringLiteral(", ") + u::kOrderId +
           QStringLiteral(") DO UPDATE SET %1 = %1 + excluded.%1, "
                          "%2 = CASE WHEN %2 IS NULL OR excluded.%2 > %2 THEN excluded.%2 ELSE %2 END")
               .arg(u::kSeconds, u::kUpdatedAt);
}

QVariantList deltaArgs(const AppUsageDelta &delta)
{
    return QVariantList() << delta.day << delta.appName << delta.orderId << delta.seconds << delta.updatedAt;
}

QCoro::Task<> writeDeltas(engine::Database &db, QList<AppUsageDelta> deltas)
{
    return db.transaction([deltas = std::move(deltas)](engine::SqlExecutor &sql) {
        const QString statement = upsertSql();
        for (const AppUsageDelta &delta : deltas)
            sql.execute(statement, deltaArgs(delta));
    });
}

QString dayText(const QDateTime &time)
{
    return time.toLocalTime().date().toString(Qt::ISODate);
}

// What a reading keeps: the client's orders, one order, the days of a range (as stored day texts).
struct Filters {
    std::optional<qint64> clientId;
    std::optional<qint64> orderId;
    std::optional<std::pair<QString, QString>> days;

    bool narrowedToOrders() const { return clientId || orderId; }
};

Filters filtersOf(const std::optional<qint64> &clientId, const std::optional<qint64> &orderId,
                  const std::optional<AppUsageStore::DateRange> &range)
{
    Filters f{clientId, orderId, std::nullopt};
    if (range)
        f.days = std::make_pair(dayText(range->start), dayText(range->end));
    return f;
}

// Conditions joined into a WHERE clause (nothing when there are none), their values in order.
struct Conditions {
    QStringList terms;
    QVariantList args;

    void add(const QString &term, const QVariant &value)
    {
        terms << term;
        args << value;
    }
    void addDays(const QString &column, const std::optional<std::pair<QString, QString>> &days)
    {
        if (!days)
            return;
        add(column + QStringLiteral(" >= ?"), days->first);
        add(column + QStringLiteral(" <= ?"), days->second);
    }
    QString where() const
    {
        return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
};

// "alias.column".
QString of(const QString &alias, const QString &column)
{
    return alias + QLatin1Char('.') + column;
}

// An inner join on the orders from `alias`'s order id: usage on no order (or on an order that is gone) belongs to
// no client.
QString joinOrders(const QString &alias)
{
    return QStringLiteral(" JOIN ") + tables::kOrder + QStringLiteral(" o ON o.") + order_columns::kId +
           QStringLiteral(" = ") + of(alias, u::kOrderId);
}

QString clientOfOrder()
{
    return QStringLiteral("o.") + order_columns::kClientId + QStringLiteral(" = ?");
}

// Seconds per application, largest first. Equal totals come in the reverse order of their names, as SQLite's sorter
// gave them when the summary grouped the usage rows themselves.
QString summarySelect(const QString &alias)
{
    return QStringLiteral("SELECT ") + of(alias, u::kAppName) + QStringLiteral(" AS ") + u::kAppName +
           QStringLiteral(", SUM(") + of(alias, u::kSeconds) + QStringLiteral(") AS ") + u::kTotalSeconds +
           QStringLiteral(" FROM ");
}

QString summaryTail(const QString &alias)
{
    return QStringLiteral(" GROUP BY ") + of(alias, u::kAppName) + QStringLiteral(" ORDER BY ") + u::kTotalSeconds +
           QStringLiteral(" DESC, ") + u::kAppName + QStringLiteral(" DESC");
}

// The summary reads the smallest totals that hold its filters (AppUsageTotalsSchema): the days' totals for all
// clients, the client's own days for a client over a range, the orders' totals for all time. One order over a range
// is read from its usage rows, each found through the unique index from the order's days and each day's applications.
Statement summaryStatement(const Filters &f)
{
    Statement s;
    Conditions c;
    if (!f.narrowedToOrders()) {
        const QString d = QStringLiteral("d");
        c.addDays(of(d, u::kDate), f.days);
        s.sql = summarySelect(d) + tables::kAppUsageDayTotals + QStringLiteral(" d") + c.where() + summaryTail(d);
    } else if (!f.orderId && f.days) {
        const QString t = QStringLiteral("t");
        c.add(of(t, u::kClientId) + QStringLiteral(" = ?"), *f.clientId);
        c.addDays(of(t, u::kDate), f.days);
        s.sql = summarySelect(t) + tables::kAppUsageClientDayTotals + QStringLiteral(" t") + c.where() + summaryTail(t);
    } else if (!f.days) {
        const QString t = QStringLiteral("t");
        s.sql = summarySelect(t) + tables::kAppUsageOrderTotals + QStringLiteral(" t");
        if (f.clientId) {
            s.sql += joinOrders(t);
            c.add(clientOfOrder(), *f.clientId);
        }
        if (f.orderId)
            c.add(of(t, u::kOrderId) + QStringLiteral(" = ?"), *f.orderId);
        s.sql += c.where() + summaryTail(t);
    } else {
        const QString usage = QStringLiteral("u");
        s.sql =
            summarySelect(usage) + tables::kAppUsageOrderDays + QStringLiteral(" d CROSS JOIN ") +
            tables::kAppUsageDayTotals + QStringLiteral(" a ON a.%1 = d.%1 CROSS JOIN ").arg(u::kDate) +
            tables::kAppUsageDaily +
            QStringLiteral(" u ON u.%1 = a.%1 AND u.%2 = a.%2 AND u.%3 = d.%3").arg(u::kDate, u::kAppName, u::kOrderId);
        if (f.clientId) {
            s.sql += joinOrders(QStringLiteral("d"));
            c.add(clientOfOrder(), *f.clientId);
        }
        c.add(QStringLiteral("d.") + u::kOrderId + QStringLiteral(" = ?"), *f.orderId);
        c.addDays(QStringLiteral("d.") + u::kDate, f.days);
        s.sql += c.where() + summaryTail(usage);
    }
    s.args = c.args;
    return s;
}

// `select` over the per-day totals when the filters keep every order, else over the orders' days, narrowed to the
// client's orders and to the order.
Statement daysStatement(const QString &select, const Filters &f)
{
    Statement s;
    Conditions c;
    const QString d = QStringLiteral("d");
    if (!f.narrowedToOrders()) {
        c.addDays(of(d, u::kDate), f.days);
        s.sql = select + tables::kAppUsageDayTotals + QStringLiteral(" d") + c.where();
    } else {
        s.sql = select + tables::kAppUsageOrderDays + QStringLiteral(" d");
        if (f.clientId) {
            s.sql += joinOrders(d);
            c.add(clientOfOrder(), *f.clientId);
        }
        if (f.orderId)
            c.add(of(d, u::kOrderId) + QStringLiteral(" = ?"), *f.orderId);
        c.addDays(of(d, u::kDate), f.days);
        s.sql += c.where();
    }
    s.args = c.args;
    return s;
}

Statement latestStatement(const Filters &f)
{
    return daysStatement(QStringLiteral("SELECT MAX(d.%1) AS %1 FROM ").arg(u::kLastUpdated), f);
}

Statement dateRangeStatement(const Filters &f)
{
    if (f.narrowedToOrders())
        return daysStatement(
            QStringLiteral("SELECT MIN(d.%1) AS %2, MAX(d.%1) AS %3 FROM ").arg(u::kDate, u::kStartDate, u::kEndDate),
            f);
    // Each end on its own, so that each is read off the end of the key.
    return Statement{QStringLiteral("SELECT (SELECT MIN(%1) FROM %2) AS %3, (SELECT MAX(%1) FROM %2) AS %4")
                         .arg(u::kDate, tables::kAppUsageDayTotals, u::kStartDate, u::kEndDate),
                     {}};
}

QVariant firstValue(const engine::Rows &rows, const QString &column)
{
    return rows.isEmpty() ? QVariant() : rows.first().value(column);
}

std::optional<QDateTime> latestTime(const engine::Rows &rows)
{
    const std::optional<StoredDateTime> parsed = StoredDateTime::parse(firstValue(rows, u::kLastUpdated));
    return parsed ? std::optional<QDateTime>(parsed->instant()) : std::nullopt;
}

QDate storedDay(const QVariant &value)
{
    const std::optional<StoredDateTime> parsed = StoredDateTime::parse(value);
    return parsed ? parsed->date() : QDate();
}

// startOfDay: where a clock change skips midnight, the day begins at its first valid time.
std::optional<AppUsageStore::DateRange> usedDays(const engine::Rows &rows)
{
    const QDate first = storedDay(firstValue(rows, u::kStartDate));
    const QDate last = storedDay(firstValue(rows, u::kEndDate));
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return AppUsageStore::DateRange{first.startOfDay(), last.startOfDay()};
}
} // namespace

AppUsageStore::AppUsageStore(DatabaseProvider database) : m_database(std::move(database)) {}

QCoro::Task<> AppUsageStore::upsertAppUsageDeltas(QList<AppUsageDelta> deltas)
{
    if (deltas.isEmpty())
        co_return;
    auto db = co_await m_database();
    co_await writeDeltas(*db, std::move(deltas));
}

QCoro::Task<engine::Rows> AppUsageStore::getAppUsageSummary(std::optional<qint64> clientId,
                                                            std::optional<qint64> orderId,
                                                            std::optional<DateRange> range)
{
    const Statement statement = summaryStatement(filtersOf(clientId, orderId, range));
    auto db = co_await m_database();
    co_return co_await db->rawQuery(statement.sql, statement.args);
}

QCoro::Task<std::optional<QDateTime>> AppUsageStore::getLatestAppUsageTimestamp(std::optional<qint64> clientId,
                                                                                std::optional<qint64> orderId,
                                                                                std::optional<DateRange> range)
{
    const Statement statement = latestStatement(filtersOf(clientId, orderId, range));
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(statement.sql, statement.args);
    co_return latestTime(rows);
}

QCoro::Task<std::optional<AppUsageStore::DateRange>> AppUsageStore::getAppUsageDateRange(std::optional<qint64> clientId,
                                                                                         std::optional<qint64> orderId)
{
    const Statement statement = dateRangeStatement(filtersOf(clientId, orderId, std::nullopt));
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(statement.sql, statement.args);
    co_return usedDays(rows);
}

} // namespace quorvel::app
