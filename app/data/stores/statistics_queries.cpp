#include "app/data/stores/statistics_queries.h"

#include "app/core/stored_date_time.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/statistics_keys.h"
#include "app/data/stores/user_columns.h"
#include "engine/db/database_error.h"
#include "engine/time/clock.h"

#include <QPointF>

#include <algorithm>
#include <limits>
#include <optional>

namespace quorvel::app {

namespace {
namespace o = order_columns;
namespace c = client_columns;
namespace u = user_columns;
namespace k = statistics_keys;

// Names of the result columns of the statements below, and the kinds of rows of the period's statement.
const QString kKindColumn = QStringLiteral("kind");
const QString kKeyColumn = QStringLiteral("key");
const QString kNameColumn = QStringLiteral("name");
const QString kCountColumn = QStringLiteral("order_count");
const QString kCostedColumn = QStringLiteral("costed");
const QString kRevenueColumn = QStringLiteral("revenue");
const QString kTotalColumn = QStringLiteral("total");
const QString kFirstOrderColumn = QStringLiteral("first_order");
const QString kFirstClientColumn = QStringLiteral("first_client");
const QString kClientKind = QStringLiteral("client");
const QString kDayKind = QStringLiteral("day");
const QString kLateKind = QStringLiteral("late");

const QDate kAllTimeStart(2000, 1, 1);
// The goal when the user row or its goal is missing: the percentage is then the revenue times 100.
constexpr double kMissingGoal = 1.0;

// The counted orders (alias z, their client k) and the condition that makes them count: not deleted, of a
// client that is not hidden.
QString countedOrders()
{
    return QStringLiteral("%1 z JOIN %2 k ON k.%3 = z.%4").arg(tables::kOrder, tables::kClient, c::kId, o::kClientId);
}

QString counted()
{
    return QStringLiteral("z.%1 = 0 AND k.%2 = 0").arg(o::kIsDeleted, c::kIsHidden);
}

// The range as a one-row table `period` (first_day, last_day, day_after: "yyyy-MM-dd" texts bound in that
// order), so that a statement names each end as often as it needs while binding it once.
QString periodTable()
{
    return QStringLiteral("period AS (SELECT ? AS first_day, ? AS last_day, ? AS day_after)");
}

// Whether a stored time text may lie in the period p: a text comparison, far cheaper than reading the date, that
// keeps every text this program writes, since those begin with their day. The day the database reads then
// decides (dayInPeriod).
QString mayBeInPeriod(const QString &column, bool byIndex = true)
{
    // A unary plus keeps SQLite from reading the term off an index.
    return QStringLiteral("(%2%1 >= p.first_day AND %2%1 < p.day_after)")
        .arg(column, byIndex ? QString() : QStringLiteral("+"));
}

// Whether the local day the database reads from a stored time text lies in the period p: NULL, so never, for a
// text it cannot read.
QString dayInPeriod(const QString &column)
{
    return QStringLiteral("date(%1) BETWEEN p.first_day AND p.last_day").arg(column);
}

QString zColumn(const QString &column)
{
    return QStringLiteral("z.") + column;
}

// The counted orders not yet in a statement, counted client by client off the index of that flag.
QString notIncludedSql()
{
    return QStringLiteral("SELECT COUNT(*) AS %1 FROM %2 k CROSS JOIN %3 z INDEXED BY %4 ON z.%5 = k.%6 "
                          "WHERE %7 AND %8 = 0")
        .arg(kTotalColumn, tables::kClient, tables::kOrder, tables::kOrderInStatementIndex, o::kClientId, c::kId,
             counted(), tables::kInStatementExpression);
}

QString firstDatesSql()
{
    return QStringLiteral("SELECT (SELECT MIN(%1) FROM %2) AS %3, (SELECT MIN(%4) FROM %5 WHERE %4 IS NOT NULL) AS %6")
        .arg(o::kOrderDate, tables::kOrder, kFirstOrderColumn, c::kCreatedAt, tables::kClient, kFirstClientColumn);
}

QVariantList rangeArgs(const StatisticsQueries::DayRange &days)
{
    QVariantList args;
    for (const QString &value : StatisticsQueries::rangeValues(days))
        args << value;
    return args;
}

int countOf(const engine::Rows &rows)
{
    return rows.isEmpty() ? 0 : rows.first().value(kTotalColumn).toInt();
}

// The goal of the first user row: kMissingGoal without a row or with NULL; nothing for zero or below (the goal
// of a user who gave none at the set-up), which is no goal at all. A value the database holds as text that is no
// number throws.
std::optional<double> goalOf(const engine::Rows &rows)
{
    const QVariant value = rows.isEmpty() ? QVariant() : rows.first().value(u::kMonthlyRevenueGoal);
    if (value.isNull())
        return kMissingGoal;
    bool ok = false;
    const double goal = value.toDouble(&ok);
    if (!ok)
        throw engine::DatabaseError(QStringLiteral("monthly revenue goal is not a number: ") + value.toString());
    // "> 0" is false for NaN too.
    if (!(goal > 0))
        return std::nullopt;
    return goal;
}

// The revenue as a percentage of the goal; not a number without a goal, never a made-up share of some divisor.
double percentOfGoal(double revenue, std::optional<double> goal)
{
    return goal ? revenue / *goal * 100.0 : std::numeric_limits<double>::quiet_NaN();
}

// The period's totals and its two leading clients, from the per-client rows. Ties go to the lowest client id;
// a client whose orders carry no cost ranks below any sum.
struct ClientFigures {
    qint64 orders = 0;
    qint64 costed = 0;
    double revenue = 0.0;
    const engine::Row *frequent = nullptr;
    const engine::Row *profitable = nullptr;
};

qint64 clientId(const engine::Row &row)
{
    return row.value(kKeyColumn).toLongLong();
}

bool moreFrequent(const engine::Row &row, const engine::Row *best)
{
    if (!best)
        return true;
    const qint64 count = row.value(kCountColumn).toLongLong();
    const qint64 bestCount = best->value(kCountColumn).toLongLong();
    return count > bestCount || (count == bestCount && clientId(row) < clientId(*best));
}

bool moreProfitable(const engine::Row &row, const engine::Row *best)
{
    if (!best)
        return true;
    const QVariant sum = row.value(kRevenueColumn);
    const QVariant bestSum = best->value(kRevenueColumn);
    if (sum.isNull() || bestSum.isNull())
        return bestSum.isNull() && (!sum.isNull() || clientId(row) < clientId(*best));
    return sum.toDouble() > bestSum.toDouble() ||
           (sum.toDouble() == bestSum.toDouble() && clientId(row) < clientId(*best));
}

ClientFigures clientFigures(const engine::Rows &rows)
{
    ClientFigures figures;
    for (const engine::Row &row : rows) {
        figures.orders += row.value(kCountColumn).toLongLong();
        figures.costed += row.value(kCostedColumn).toLongLong();
        figures.revenue += row.value(kRevenueColumn).toDouble();
        if (moreFrequent(row, figures.frequent))
            figures.frequent = &row;
        if (moreProfitable(row, figures.profitable))
            figures.profitable = &row;
    }
    return figures;
}

void putClient(QVariantMap &map, const engine::Row *row, const QString &nameKey, const QString &idKey)
{
    map.insert(nameKey, row ? row->value(kNameColumn).toString() : k::kNotAvailable);
    map.insert(idKey, row ? QVariant(clientId(*row)) : QVariant());
}

QVariantMap figuresMap(const engine::Rows &clientRows, int newClients, std::optional<double> goal)
{
    const ClientFigures figures = clientFigures(clientRows);
    QVariantMap map;
    map.insert(k::kNewOrders, int(figures.orders));
    map.insert(k::kAverageOrderValue, figures.costed > 0 ? figures.revenue / double(figures.costed) : 0.0);
    map.insert(k::kRevenueAmount, figures.revenue);
    map.insert(k::kRevenuePercent, percentOfGoal(figures.revenue, goal));
    putClient(map, figures.frequent, k::kMostFrequentClient, k::kMostFrequentClientId);
    putClient(map, figures.profitable, k::kMostProfitableClient, k::kMostProfitableClientId);
    map.insert(k::kNewClients, newClients);
    return map;
}

// The cumulative revenue and the order count of each day (rows in ascending days), x being the day's local
// midnight in milliseconds.
void putSeries(QVariantMap &map, const engine::Rows &dayRows)
{
    QVariantList revenue;
    QVariantList orders;
    double runningRevenue = 0.0;
    for (const engine::Row &row : dayRows) {
        const std::optional<StoredDateTime> key = StoredDateTime::parse(row.value(kKeyColumn));
        const QDate day = key ? key->date() : QDate();
        const double x = double(day.startOfDay().toMSecsSinceEpoch());
        runningRevenue += row.value(kRevenueColumn).toDouble();
        revenue.append(QPointF(x, runningRevenue));
        orders.append(QPointF(x, row.value(kCountColumn).toDouble()));
    }
    map.insert(k::kRevenue, revenue);
    map.insert(k::kOrders, orders);
}

// The rows of the period's statement, by kind.
struct PeriodRows {
    engine::Rows clients;
    engine::Rows days;
    int late = 0;
};

PeriodRows splitByKind(const engine::Rows &rows)
{
    PeriodRows split;
    for (const engine::Row &row : rows) {
        const QString kind = row.value(kKindColumn).toString();
        if (kind == kClientKind)
            split.clients.append(row);
        else if (kind == kDayKind)
            split.days.append(row);
        else if (kind == kLateKind)
            split.late = row.value(kCountColumn).toInt();
    }
    return split;
}

// The statements of one statistics call, run one after another on the database's worker.
class StatisticsReader {
public:
    StatisticsReader(StatisticsQueries::DayRange days, bool withSeries) : m_days(days), m_withSeries(withSeries) {}

    QVariantMap operator()(engine::SqlExecutor &sql) const
    {
        const QVariantList range = rangeArgs(m_days);
        const PeriodRows period = splitByKind(sql.rawQuery(StatisticsQueries::periodSqlFor(m_days), range));
        const int newClients = countOf(sql.rawQuery(StatisticsQueries::newClientsSql(), range));
        const std::optional<double> goal = goalOf(sql.rawQuery(StatisticsQueries::goalSql()));
        QVariantMap map = figuresMap(period.clients, newClients, goal);
        if (m_withSeries) {
            map.insert(k::kLateOrdersCount, period.late);
            putSeries(map, period.days);
        }
        return map;
    }

private:
    StatisticsQueries::DayRange m_days;
    bool m_withSeries;
};

// Plain functions that hand the database's task to the coroutines: GCC 12 mishandles temporaries built
// next to a co_await.
QCoro::Task<QVariantMap> readStatistics(engine::Database &db, StatisticsQueries::DayRange days, bool withSeries)
{
    return db.run(StatisticsReader(days, withSeries));
}

QCoro::Task<engine::Rows> readFirstDates(engine::Database &db)
{
    return db.rawQuery(firstDatesSql());
}

QCoro::Task<engine::Rows> readNotIncluded(engine::Database &db)
{
    return db.rawQuery(notIncludedSql());
}

std::optional<QDateTime> storedTime(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    const std::optional<StoredDateTime> parsed = StoredDateTime::parse(value);
    if (!parsed)
        throw engine::DatabaseError(QStringLiteral("unreadable stored time: ") + value.toString());
    return parsed->instant().toLocalTime();
}

std::optional<QDateTime> earliestOf(const engine::Rows &rows)
{
    const engine::Row row = rows.isEmpty() ? engine::Row() : rows.first();
    const std::optional<QDateTime> order = storedTime(row, kFirstOrderColumn);
    const std::optional<QDateTime> client = storedTime(row, kFirstClientColumn);
    if (order && client)
        return std::min(*order, *client);
    return order ? order : client;
}

} // namespace

StatisticsQueries::StatisticsQueries(DatabaseProvider database) : m_database(std::move(database)) {}

StatisticsQueries::DayRange StatisticsQueries::periodDays(const QString &period, const QDate &today)
{
    if (period == k::kCurrentWeek) {
        // Counted in calendar days, not in hours: across a clock change the week still starts on its Monday.
        return DayRange{today.addDays(1 - today.dayOfWeek()), today};
    }
    if (period == k::kCurrentMonth)
        return DayRange{QDate(today.year(), today.month(), 1), today};
    if (period == k::kPreviousMonth)
        return monthDays(QDate(today.year(), today.month(), 1).addMonths(-1));
    return DayRange{kAllTimeStart, today};
}

StatisticsQueries::DayRange StatisticsQueries::monthDays(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    return DayRange{first, first.addMonths(1).addDays(-1)};
}

QStringList StatisticsQueries::rangeValues(const DayRange &days)
{
    return QStringList() << days.first.toString(Qt::ISODate) << days.last.toString(Qt::ISODate)
                         << days.last.addDays(1).toString(Qt::ISODate);
}

bool StatisticsQueries::readsByDateIndexes(const DayRange &days)
{
    return days.first.daysTo(days.last) < kLongestIndexedRange;
}

QString StatisticsQueries::periodSql(bool byDateIndexes)
{
    // One pass over the orders: the counted orders of the period (by their day) or sent for acceptance in it,
    // with their client, day, cost and whether they were sent after the deadline in force (the last one, else the
    // current one; without a deadline never late). Their figures are then grouped three ways.
    const QString periodOrders =
        QStringLiteral("WITH %1, period_orders AS MATERIALIZED (SELECT z.%2 AS client, date(z.%3) AS day, "
                       "z.%4 AS cost, CASE WHEN %5 THEN julianday(z.%6) > julianday(COALESCE(z.%7, z.%8)) END AS late "
                       "FROM period p, %9 WHERE %10 AND (%11 OR %12)) ")
            .arg(periodTable(), o::kClientId, o::kOrderDate, o::kTotalCost, dayInPeriod(zColumn(o::kToAcceptDate)),
                 o::kToAcceptDate, o::kLastDeadline, o::kDeadline, countedOrders(), counted(),
                 mayBeInPeriod(zColumn(o::kOrderDate), byDateIndexes),
                 mayBeInPeriod(zColumn(o::kToAcceptDate), byDateIndexes));
    static const QString perClient =
        QStringLiteral("SELECT '%1' AS %2, g.client AS %3, k.%4 AS %5, g.%6, g.%7, g.%8 FROM (SELECT client, "
                       "COUNT(*) AS %6, COUNT(cost) AS %7, SUM(cost) AS %8 FROM period_orders, period p "
                       "WHERE day BETWEEN p.first_day AND p.last_day GROUP BY client) g JOIN %9 k ON k.%10 = g.client")
            .arg(kClientKind, kKindColumn, kKeyColumn, c::kName, kNameColumn, kCountColumn, kCostedColumn,
                 kRevenueColumn, tables::kClient, c::kId);
    static const QString perDay =
        QStringLiteral(" UNION ALL SELECT '%1', day, NULL, COUNT(*), COUNT(cost), TOTAL(cost) FROM period_orders, "
                       "period p WHERE day BETWEEN p.first_day AND p.last_day GROUP BY day")
            .arg(kDayKind);
    static const QString late =
        QStringLiteral(" UNION ALL SELECT '%1', NULL, NULL, COUNT(*), NULL, NULL FROM period_orders WHERE late")
            .arg(kLateKind);
    const QString sql = periodOrders + perClient + perDay + late + QStringLiteral(" ORDER BY 1, 2");
    return sql;
}

QString StatisticsQueries::longPeriodSql()
{
    // The conditions are periodSql's, written so that each index answers them from what it holds: an order counts
    // when it is not deleted, its client is visible, its date or its sent date may lie in the period (as texts), and
    // for the client and day rows when the day of its date lies in the period, for the late row when the day it was
    // sent does and it was sent late. The clients come first, each one's orders a range
    // of the index; the days come in the index's order, and each day's name is read once. The range is bound as
    // numbered parameters (?1 the first day, ?2 the last, ?3 the day after): a table of them joined first would hide
    // from SQLite that the groups come in the index's order.
    const QString dayInRange = QStringLiteral("%1 BETWEEN ?1 AND ?2");
    const auto mayBeInRange = [](const QString &column) {
        return QStringLiteral("(z.%1 >= ?1 AND z.%1 < ?3)").arg(column);
    };
    static const QString sql =
        QStringLiteral("SELECT '%1' AS %2, k.%3 AS %4, k.%5 AS %6, COUNT(*) AS %7, COUNT(z.%8) AS %9, SUM(z.%8) AS %10 "
                       "FROM %11 k CROSS JOIN %12 z INDEXED BY %13 WHERE k.%14 = 0 AND z.%15 = k.%3 AND z.%16 = 0 "
                       "AND %17 AND (%18 OR %19) GROUP BY k.%3")
            .arg(kClientKind, kKindColumn, c::kId, kKeyColumn, c::kName, kNameColumn, kCountColumn, o::kTotalCost,
                 kCostedColumn, kRevenueColumn, tables::kClient, tables::kOrder, tables::kOrderByClientDayIndex,
                 c::kIsHidden, o::kClientId, o::kIsDeleted, dayInRange.arg(tables::kOrderDayExpression),
                 mayBeInRange(o::kOrderDate), mayBeInRange(o::kToAcceptDate)) +
        QStringLiteral(" UNION ALL SELECT '%1', %2, NULL, COUNT(*), COUNT(z.%3), TOTAL(z.%3) FROM %4 z INDEXED BY %5 "
                       "WHERE z.%6 = 0 AND %7 AND z.%8 IN (SELECT %9 FROM %10 WHERE %11 = 0) AND (%12 OR %13) "
                       "GROUP BY %2")
            .arg(kDayKind, tables::kOrderDayExpression, o::kTotalCost, tables::kOrder, tables::kOrderByDayIndex,
                 o::kIsDeleted, dayInRange.arg(tables::kOrderDayExpression), o::kClientId, c::kId, tables::kClient,
                 c::kIsHidden, mayBeInRange(o::kOrderDate), mayBeInRange(o::kToAcceptDate)) +
        QStringLiteral(" UNION ALL SELECT '%1', NULL, NULL, COUNT(*), NULL, NULL FROM %2 k CROSS JOIN %3 z INDEXED BY "
                       "%4 WHERE k.%5 = 0 AND z.%6 = k.%7 AND z.%8 = 0 AND %9 = 1 AND %10 AND (%11 OR %12) "
                       "ORDER BY 1, 2")
            .arg(kLateKind, tables::kClient, tables::kOrder, tables::kOrderLatenessIndex, c::kIsHidden, o::kClientId,
                 c::kId, o::kIsDeleted, tables::kSentLateExpression, dayInRange.arg(tables::kAcceptDayExpression),
                 mayBeInRange(o::kToAcceptDate), mayBeInRange(o::kOrderDate));
    return sql;
}

QString StatisticsQueries::periodSqlFor(const DayRange &days)
{
    return readsByDateIndexes(days) ? periodSql(true) : longPeriodSql();
}

QString StatisticsQueries::newClientsSql()
{
    static const QString sql =
        QStringLiteral("WITH %1 SELECT COUNT(*) AS %2 FROM period p, %3 WHERE %4 = 0 AND %5 AND %6")
            .arg(periodTable(), kTotalColumn, tables::kClient, c::kIsHidden, mayBeInPeriod(c::kCreatedAt),
                 dayInPeriod(c::kCreatedAt));
    return sql;
}

QString StatisticsQueries::goalSql()
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1").arg(u::kMonthlyRevenueGoal, tables::kUser, u::kId);
    return sql;
}

QCoro::Task<QVariantMap> StatisticsQueries::getStatistics(QString period)
{
    const DayRange days = periodDays(period, engine::Clock::instance().now().date());
    co_return co_await statisticsOf(days, true);
}

QCoro::Task<QVariantMap> StatisticsQueries::getMonthlyStatisticsFor(QDateTime date)
{
    const DayRange days = monthDays(date.date());
    co_return co_await statisticsOf(days, false);
}

QCoro::Task<QVariantMap> StatisticsQueries::statisticsOf(DayRange days, bool withSeries)
{
    auto db = co_await m_database();
    co_return co_await readStatistics(*db, days, withSeries);
}

QCoro::Task<std::optional<QDateTime>> StatisticsQueries::getFirstOrderDate()
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await readFirstDates(*db);
    co_return earliestOf(rows);
}

QCoro::Task<int> StatisticsQueries::getNotIncludedOrdersCount()
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await readNotIncluded(*db);
    co_return countOf(rows);
}

} // namespace quorvel::app
