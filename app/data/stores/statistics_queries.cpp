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
#include <QTimeZone>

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
const QString kMonthColumn = QStringLiteral("month");
const QString kNewClientKind = QStringLiteral("new");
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

// The counted orders not yet in a statement: the counts of the visible clients (NotIncludedTotalsSchema), a row per
// client, not the orders themselves.
QString notIncludedSql()
{
    return QStringLiteral("SELECT COALESCE(SUM(t.orders), 0) AS %1 FROM %2 t JOIN %3 k ON k.%4 = t.client_id "
                          "WHERE k.%5 = 0")
        .arg(kTotalColumn, tables::kNotIncludedTotals, tables::kClient, c::kId, c::kIsHidden);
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
    // The zone read once: a local midnight through the C library costs a look at the zone's file for each day.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const engine::Row &row : dayRows) {
        const std::optional<StoredDateTime> key = StoredDateTime::parse(row.value(kKeyColumn));
        const QDate day = key ? key->date() : QDate();
        const double x = double(day.startOfDay(zone).toMSecsSinceEpoch());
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
            split.late += row.value(kCountColumn).toInt();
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
        const PeriodRows period =
            splitByKind(StatisticsQueries::mergedRows(sql.rawQuery(StatisticsQueries::periodSqlFor(m_days), range)));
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

// The statistics of the months of a range in one statement, each month's rows merged and made into its figures on the
// database's worker.
class MonthsReader {
public:
    explicit MonthsReader(QList<QDate> months) : m_months(std::move(months)) {}

    QList<QVariantMap> operator()(engine::SqlExecutor &sql) const
    {
        QList<QVariantMap> figures;
        if (m_months.isEmpty())
            return figures;
        const StatisticsQueries::DayRange days{m_months.first(), StatisticsQueries::monthDays(m_months.last()).last};
        const engine::Rows rows = sql.rawQuery(StatisticsQueries::monthsSql(), rangeArgs(days));
        const std::optional<double> goal = goalOf(sql.rawQuery(StatisticsQueries::goalSql()));
        const int month = rows.isEmpty() ? 0 : rows.first().indexOf(kMonthColumn);
        const int kind = rows.isEmpty() ? 0 : rows.first().indexOf(kKindColumn);
        const int count = rows.isEmpty() ? 0 : rows.first().indexOf(kCountColumn);
        qsizetype next = 0;
        figures.reserve(m_months.size());
        for (const QDate &first : m_months) {
            const QString key = first.toString(QStringLiteral("yyyy-MM"));
            while (next < rows.size() && rows.at(next).at(month).toString() < key)
                ++next;
            engine::Rows clients;
            int newClients = 0;
            for (; next < rows.size() && rows.at(next).at(month).toString() == key; ++next) {
                const engine::Row &row = rows.at(next);
                if (row.at(kind).toString() == kNewClientKind)
                    newClients += row.at(count).toInt();
                else
                    clients.append(row);
            }
            figures.append(figuresMap(StatisticsQueries::mergedRows(clients), newClients, goal));
        }
        return figures;
    }

private:
    QList<QDate> m_months;
};

// Plain functions that hand the database's task to the coroutines: GCC 12 mishandles temporaries built
// next to a co_await.
QCoro::Task<QVariantMap> readStatistics(engine::Database &db, StatisticsQueries::DayRange days, bool withSeries)
{
    return db.run(StatisticsReader(days, withSeries));
}

QCoro::Task<QList<QVariantMap>> readMonths(engine::Database &db, QList<QDate> months)
{
    return db.run(MonthsReader(std::move(months)));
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

bool StatisticsQueries::isShortRange(const DayRange &days)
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
    static const QString sql = totalsPeriodSql(true);
    return sql;
}

QString StatisticsQueries::shortPeriodSql()
{
    static const QString sql = totalsPeriodSql(false);
    return sql;
}

QString StatisticsQueries::totalsPeriodSql(bool byClient)
{
    // The conditions are periodSql's. The orders the totals count (whose stored times begin with their days) are read
    // from the totals of the period's days: an order counts there when it is not deleted and the day of its date lies
    // in the period, a late order when the day it was sent does; its texts then lie in the period too. The others are
    // read one by one off the index of them, with periodSql's conditions, and give rows of their own, which
    // mergedRows adds to those of the same key. The range is bound as numbered parameters (?1 the first day, ?2 the
    // last, ?3 the day after).
    const QString dayInRange = QStringLiteral("%1 BETWEEN ?1 AND ?2");
    const auto mayBeInRange = [](const QString &column) {
        return QStringLiteral("(z.%1 >= ?1 AND z.%1 < ?3)").arg(column);
    };
    const auto oddTime = [](const QString &column) {
        return QStringLiteral("date(z.%1) IS NOT substr(z.%1, 1, 10)").arg(column);
    };
    const QString oddOrders = QStringLiteral("%1 z INDEXED BY %2").arg(tables::kOrder, tables::kOrderOddDatesIndex);
    const QString oddCondition =
        QStringLiteral("z.%1 = 0 AND (%2 OR %3)").arg(o::kIsDeleted, oddTime(o::kOrderDate), oddTime(o::kToAcceptDate));
    const QString visibleClients =
        QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = 0)").arg(c::kId, tables::kClient, c::kIsHidden);
    const QString orderDayInRange = dayInRange.arg(QStringLiteral("date(z.%1)").arg(o::kOrderDate));
    const QString sentDayInRange = dayInRange.arg(QStringLiteral("date(z.%1)").arg(o::kToAcceptDate));
    const QString eitherInRange =
        QStringLiteral("(%1 OR %2)").arg(mayBeInRange(o::kOrderDate), mayBeInRange(o::kToAcceptDate));
    // The clients' figures and late orders of a long period come from one pass over the totals by client, those of a
    // short one from the rows of its days alone (the table's own order), grouped by client; the days' from one pass
    // over the totals by day (a unary plus keeps SQLite from reading the days client by client off the other index
    // and sorting them).
    const QString totals =
        byClient ? QStringLiteral("%1 INDEXED BY %2").arg(tables::kOrderDayTotals, tables::kOrderDayTotalsByClient)
                 : tables::kOrderDayTotals;
    const QString sql =
        QStringLiteral("WITH g AS MATERIALIZED (SELECT client_id, SUM(orders) AS %1, SUM(costed) AS %2, "
                       "SUM(revenue) AS %3, SUM(late) AS late FROM %4 WHERE day BETWEEN ?1 AND ?2 "
                       "GROUP BY client_id), visible_g AS (SELECT g.*, k.%5 AS %6 FROM g JOIN %7 k "
                       "ON k.%8 = g.client_id WHERE k.%9 = 0) ")
            .arg(kCountColumn, kCostedColumn, kRevenueColumn, totals, c::kName, kNameColumn, tables::kClient, c::kId,
                 c::kIsHidden) +
        QStringLiteral("SELECT '%1' AS %2, client_id AS %3, %4, %5, %6, %7 FROM visible_g WHERE %5 > 0")
            .arg(kClientKind, kKindColumn, kKeyColumn, kNameColumn, kCountColumn, kCostedColumn, kRevenueColumn) +
        QStringLiteral(" UNION ALL SELECT '%1', k.%2, k.%3, COUNT(*), COUNT(z.%4), SUM(z.%4) FROM %5 k CROSS JOIN %6 "
                       "ON z.%7 = k.%2 WHERE k.%8 = 0 AND %9 AND %10 AND %11 AND %12 GROUP BY k.%2")
            .arg(kClientKind, c::kId, c::kName, o::kTotalCost, tables::kClient, oddOrders, o::kClientId, c::kIsHidden,
                 oddCondition, oddTime(o::kOrderDate), orderDayInRange, eitherInRange) +
        QStringLiteral(" UNION ALL SELECT '%1', day, NULL, SUM(orders), SUM(costed), TOTAL(revenue) FROM %2 "
                       "WHERE day BETWEEN ?1 AND ?2 AND +client_id IN %3 GROUP BY day HAVING SUM(orders) > 0")
            .arg(kDayKind, tables::kOrderDayTotals, visibleClients) +
        QStringLiteral(" UNION ALL SELECT '%1', date(z.%2), NULL, COUNT(*), COUNT(z.%3), TOTAL(z.%3) FROM %4 "
                       "WHERE %5 AND %6 AND %7 AND %8 AND z.%9 IN %10 GROUP BY 2")
            .arg(kDayKind, o::kOrderDate, o::kTotalCost, oddOrders, oddCondition, oddTime(o::kOrderDate),
                 orderDayInRange, eitherInRange, o::kClientId, visibleClients) +
        QStringLiteral(" UNION ALL SELECT '%1', NULL, NULL, (SELECT COALESCE(SUM(late), 0) FROM visible_g), NULL, NULL")
            .arg(kLateKind) +
        QStringLiteral(
            " UNION ALL SELECT '%1', NULL, NULL, COUNT(*), NULL, NULL FROM %2 k CROSS JOIN %3 ON z.%4 = k.%5 "
            "WHERE k.%6 = 0 AND %7 AND %8 AND %9 = 1 AND %10 AND %11 ORDER BY 1, 2")
            .arg(kLateKind, tables::kClient, oddOrders, o::kClientId, c::kId, c::kIsHidden, oddCondition,
                 oddTime(o::kToAcceptDate), tables::kSentLateExpression, sentDayInRange, eitherInRange);
    return sql;
}

engine::Rows StatisticsQueries::mergedRows(const engine::Rows &rows)
{
    engine::Rows merged;
    merged.reserve(rows.size());
    for (const engine::Row &row : rows) {
        engine::Row *last = merged.isEmpty() ? nullptr : &merged.last();
        if (!last || last->value(kKindColumn) != row.value(kKindColumn) ||
            last->value(kKeyColumn) != row.value(kKeyColumn)) {
            merged.append(row);
            continue;
        }
        for (const QString &column : {kCountColumn, kCostedColumn, kRevenueColumn}) {
            const QVariant value = row.value(column);
            const QVariant sum = last->value(column);
            if (value.isNull())
                continue;
            if (sum.isNull())
                last->insert(column, value);
            else if (column == kRevenueColumn)
                last->insert(column, sum.toDouble() + value.toDouble());
            else
                last->insert(column, sum.toLongLong() + value.toLongLong());
        }
    }
    return merged;
}

QString StatisticsQueries::periodSqlFor(const DayRange &days)
{
    return isShortRange(days) ? shortPeriodSql() : longPeriodSql();
}

QString StatisticsQueries::monthsSql()
{
    // longPeriodSql's clients, grouped by the month of their days too. A month's conditions are those of its own
    // range: an order the totals leave out counts in the month of the day the database reads from its date when the
    // text of its date, or of the day it was sent, lies in that month; a client is new in the month of the day read
    // from its creation time when that text lies in the month too. ?1 is the first day, ?2 the last, ?3 the day after.
    const auto monthOf = [](const QString &day) { return QStringLiteral("substr(%1, 1, 7)").arg(day); };
    const auto inMonthOf = [](const QString &column, const QString &day) {
        return QStringLiteral("(%1 >= date(%2, 'start of month') AND %1 < date(%2, 'start of month', '+1 month'))")
            .arg(column, day);
    };
    const auto oddTime = [](const QString &column) {
        return QStringLiteral("date(z.%1) IS NOT substr(z.%1, 1, 10)").arg(column);
    };
    const QString orderDay = QStringLiteral("date(z.%1)").arg(o::kOrderDate);
    const QString createdDay = QStringLiteral("date(%1)").arg(c::kCreatedAt);
    const QString sql =
        QStringLiteral("WITH g AS MATERIALIZED (SELECT substr(day, 1, 7) AS %1, client_id, SUM(orders) AS %2, "
                       "SUM(costed) AS %3, SUM(revenue) AS %4 FROM %5 WHERE day BETWEEN ?1 AND ?2 "
                       "GROUP BY 1, client_id) ")
            .arg(kMonthColumn, kCountColumn, kCostedColumn, kRevenueColumn, tables::kOrderDayTotals) +
        QStringLiteral("SELECT '%1' AS %2, g.%3 AS %3, g.client_id AS %4, k.%5 AS %6, g.%7, g.%8, g.%9 FROM g "
                       "JOIN %10 k ON k.%11 = g.client_id WHERE k.%12 = 0 AND g.%7 > 0")
            .arg(kClientKind, kKindColumn, kMonthColumn, kKeyColumn, c::kName, kNameColumn, kCountColumn, kCostedColumn,
                 kRevenueColumn)
            .arg(tables::kClient, c::kId, c::kIsHidden) +
        QStringLiteral(" UNION ALL SELECT '%1', %2, k.%3, k.%4, COUNT(*), COUNT(z.%5), SUM(z.%5) FROM %6 k CROSS JOIN "
                       "%7 z INDEXED BY %8 ON z.%9 = k.%3 WHERE k.%10 = 0 AND z.%11 = 0 AND (%12 OR %13) AND %12 AND "
                       "%14 BETWEEN ?1 AND ?2 AND (%15 OR %16) GROUP BY 2, k.%3")
            .arg(kClientKind, monthOf(orderDay), c::kId, c::kName, o::kTotalCost, tables::kClient, tables::kOrder,
                 tables::kOrderOddDatesIndex, o::kClientId)
            .arg(c::kIsHidden, o::kIsDeleted, oddTime(o::kOrderDate), oddTime(o::kToAcceptDate), orderDay,
                 inMonthOf(zColumn(o::kOrderDate), orderDay), inMonthOf(zColumn(o::kToAcceptDate), orderDay)) +
        QStringLiteral(" UNION ALL SELECT '%1', %2, NULL, NULL, COUNT(*), NULL, NULL FROM %3 WHERE %4 = 0 AND "
                       "%5 >= ?1 AND %5 < ?3 AND %6 BETWEEN ?1 AND ?2 AND %7 GROUP BY 2 ORDER BY 2, 1, 3")
            .arg(kNewClientKind, monthOf(createdDay), tables::kClient, c::kIsHidden, c::kCreatedAt, createdDay,
                 inMonthOf(c::kCreatedAt, createdDay));
    return sql;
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

QCoro::Task<QList<QVariantMap>> StatisticsQueries::getMonthlyStatisticsBetween(QDate first, QDate last)
{
    QList<QDate> months;
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1))
        months << month;
    auto db = co_await m_database();
    co_return co_await readMonths(*db, std::move(months));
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
