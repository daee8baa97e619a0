#include "app/data/stores/app_usage_store.h"

#include "app/core/stored_date_time.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/app_usage_columns.h"
#include "app/data/stores/order_columns.h"

#include <QStringList>

namespace quorvel::app {

namespace {
namespace u = app_usage_columns;

// A statement and its bound values, built outside the coroutines: GCC 12 miscompiles brace lists
// inside coroutine bodies.
struct Statement {
    QString sql;
    QVariantList args;
};

QString usage(const QString &column)
{
    return tables::kAppUsageDaily + QLatin1Char('.') + column;
}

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

// `select` over the usage table, narrowed by the filters that are given, then `tail`.
Statement filtered(const QString &select, const std::optional<qint64> &clientId, const std::optional<qint64> &orderId,
                   const std::optional<AppUsageStore::DateRange> &range, const QString &tail = QString())
{
    Statement s;
    s.sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + tables::kAppUsageDaily;
    QStringList conditions;
    if (clientId) {
        // An inner join: usage on no order (or on an order that is gone) belongs to no client.
        s.sql += QStringLiteral(" JOIN ") + tables::kOrder + QStringLiteral(" o ON o.") + order_columns::kId +
                 QStringLiteral(" = ") + usage(u::kOrderId);
        conditions << QStringLiteral("o.") + order_columns::kClientId + QStringLiteral(" = ?");
        s.args << *clientId;
    }
    if (orderId) {
        conditions << usage(u::kOrderId) + QStringLiteral(" = ?");
        s.args << *orderId;
    }
    if (range) {
        conditions << usage(u::kDate) + QStringLiteral(" >= ?") << usage(u::kDate) + QStringLiteral(" <= ?");
        s.args << dayText(range->start) << dayText(range->end);
    }
    if (!conditions.isEmpty())
        s.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    s.sql += tail;
    return s;
}

Statement summaryStatement(const std::optional<qint64> &clientId, const std::optional<qint64> &orderId,
                           const std::optional<AppUsageStore::DateRange> &range)
{
    const QString select = usage(u::kAppName) + QStringLiteral(" AS ") + u::kAppName + QStringLiteral(", SUM(") +
                           usage(u::kSeconds) + QStringLiteral(") AS ") + u::kTotalSeconds;
    const QString tail = QStringLiteral(" GROUP BY ") + usage(u::kAppName) + QStringLiteral(" ORDER BY ") +
                         u::kTotalSeconds + QStringLiteral(" DESC");
    return filtered(select, clientId, orderId, range, tail);
}

Statement latestStatement(const std::optional<qint64> &clientId, const std::optional<qint64> &orderId,
                          const std::optional<AppUsageStore::DateRange> &range)
{
    const QString select = QStringLiteral("MAX(COALESCE(%1, %2 || ' 00:00:00')) AS %3")
                               .arg(usage(u::kUpdatedAt), usage(u::kDate), u::kLastUpdated);
    return filtered(select, clientId, orderId, range);
}

Statement dateRangeStatement(const std::optional<qint64> &clientId, const std::optional<qint64> &orderId)
{
    const QString select =
        QStringLiteral("MIN(%1) AS %2, MAX(%1) AS %3").arg(usage(u::kDate), u::kStartDate, u::kEndDate);
    return filtered(select, clientId, orderId, std::nullopt);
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
    const Statement statement = summaryStatement(clientId, orderId, range);
    auto db = co_await m_database();
    co_return co_await db->rawQuery(statement.sql, statement.args);
}

QCoro::Task<std::optional<QDateTime>> AppUsageStore::getLatestAppUsageTimestamp(std::optional<qint64> clientId,
                                                                                std::optional<qint64> orderId,
                                                                                std::optional<DateRange> range)
{
    const Statement statement = latestStatement(clientId, orderId, range);
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(statement.sql, statement.args);
    co_return latestTime(rows);
}

QCoro::Task<std::optional<AppUsageStore::DateRange>> AppUsageStore::getAppUsageDateRange(std::optional<qint64> clientId,
                                                                                         std::optional<qint64> orderId)
{
    const Statement statement = dateRangeStatement(clientId, orderId);
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(statement.sql, statement.args);
    co_return usedDays(rows);
}

} // namespace quorvel::app
