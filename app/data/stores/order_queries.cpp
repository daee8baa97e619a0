#include "app/data/stores/order_queries.h"

#include "app/core/stored_date_time.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/client_store.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/session_columns.h"
#include "engine/db/database_error.h"

#include <QDebug>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace quorvel::app {

namespace {
namespace o = order_columns;

const QString kWorkSessionIds = QStringLiteral("workSessions");
const QString kCorrectionSessionIds = QStringLiteral("correctionSessions");
const QString kRangeStart = QStringLiteral("start");
const QString kRangeEnd = QStringLiteral("end");
const QString kNotAvailable = QStringLiteral("N/A");
const QString kUnknownClient = QStringLiteral("Nieznany klient");
// Orders of the same date follow each other by id, so that pages neither repeat nor skip an order
// whatever plan SQLite picks.
const QString kNewestFirst = QStringLiteral("data_zlecenia DESC, id");
const QString kClientsOrders = QStringLiteral("klient_id = ? AND is_deleted = 0");
const QString kInRange = QStringLiteral(" AND data_zlecenia BETWEEN ? AND ?");
const QDateTime kNoOrdersDate(QDate(2023, 5, 16), QTime(0, 0));

// A statement and its bound values, built outside the coroutines: GCC 12 miscompiles brace lists
// inside coroutine bodies.
struct BoundStatement {
    QString sql;
    QVariantList args;
};

// The range's texts: the start as it is, the end as the last millisecond of its day, so that an end
// at 10:00 still takes the orders of that evening.
QVariantList rangeArgs(const QDateTime &start, const QDateTime &end)
{
    const QString endDay = end.toString(Qt::ISODateWithMs).section(QLatin1Char('T'), 0, 0);
    return QVariantList() << start.toString(Qt::ISODateWithMs) << endDay + QStringLiteral("T23:59:59.999");
}

// The columns of the paged query, in its order: the order's own, the client's name and the ids of the order's
// sessions joined by ",".
const QStringList &pageColumns()
{
    static const QStringList names{o::kId,
                                   o::kDescription,
                                   o::kOrderDate,
                                   o::kPrice,
                                   o::kTotalCost,
                                   o::kToAcceptDate,
                                   o::kClientName,
                                   o::kOrdererName,
                                   o::kRevisionSessionCount,
                                   o::kNumber,
                                   o::kFolderPath,
                                   o::kIsDeleted,
                                   o::kIsClosed,
                                   o::kDeadline,
                                   o::kIsFinish,
                                   o::kToAccept,
                                   o::kIncludedInStatement,
                                   kCorrectionSessionIds,
                                   kWorkSessionIds};
    return names;
}

// What the paged query reads beside the order's own columns.
const QString kClientNameColumn = QStringLiteral("k.nazwa AS klient_nazwa");
const QString kCorrectionSessionIdsColumn = QStringLiteral(
    "(SELECT GROUP_CONCAT(sp.id) FROM sesje_poprawkowe sp WHERE sp.zlecenie_id = z.id) AS correctionSessions");
const QString kWorkSessionIdsColumn =
    QStringLiteral("(SELECT GROUP_CONCAT(s.id) FROM sesje_pracy s WHERE s.zlecenie_id = z.id) AS workSessions");

QString pageColumnsSql()
{
    QStringList columns;
    for (const QString &name : pageColumns()) {
        if (name == o::kClientName)
            columns << kClientNameColumn;
        else if (name == kCorrectionSessionIds)
            columns << kCorrectionSessionIdsColumn;
        else if (name == kWorkSessionIds)
            columns << kWorkSessionIdsColumn;
        else
            columns << QStringLiteral("z.") + name;
    }
    return columns.join(QStringLiteral(", "));
}

// Every column of the order, then what the paged query reads beside them: the page and the page's orders whole in
// one statement.
QString wholePageColumnsSql()
{
    return QStringList{QStringLiteral("z.*"), kClientNameColumn, kCorrectionSessionIdsColumn, kWorkSessionIdsColumn}
        .join(QStringLiteral(", "));
}

// The orders after a page's start, in the list's order (date newest first, NULL last, then id). With a dated start
// the date's bound comes first, so that the index is entered at the start instead of walked from the top; orders
// without a date follow the dated ones unless a range (which holds none) is set.
QString afterStartSql(const std::optional<OrderQueries::PageStart> &after, bool withRange)
{
    if (!after)
        return QString();
    if (after->date.isNull())
        return QStringLiteral(" AND data_zlecenia IS NULL AND id > ?");
    const QString dated = QStringLiteral("data_zlecenia <= ? AND (data_zlecenia < ? OR id > ?)");
    if (withRange)
        return QStringLiteral(" AND ") + dated;
    return QStringLiteral(" AND ((") + dated + QStringLiteral(") OR data_zlecenia IS NULL)");
}

QVariantList afterStartArgs(const std::optional<OrderQueries::PageStart> &after)
{
    if (!after)
        return {};
    if (after->date.isNull())
        return QVariantList() << after->id;
    return QVariantList() << after->date << after->date << after->id;
}

// The paged query's statement over these columns.
QString pageSql(bool withRange, const QString &columns, const std::optional<OrderQueries::PageStart> &after = {})
{
    QString sql = QStringLiteral("WITH page AS (SELECT id FROM zlecenie WHERE ") + kClientsOrders;
    if (withRange)
        sql += kInRange;
    sql += afterStartSql(after, withRange);
    return sql +
           QStringLiteral(" ORDER BY %1 LIMIT ? OFFSET ?) SELECT %2 "
                          "FROM page INNER JOIN zlecenie z ON z.id = page.id INNER JOIN klient k ON z.klient_id = "
                          "k.id ORDER BY z.data_zlecenia DESC, z.id")
               .arg(kNewestFirst, columns);
}

BoundStatement pageStatement(qint64 clientId, int page, const std::optional<OrderQueries::DateRange> &range,
                             bool whole = false, const std::optional<OrderQueries::PageStart> &after = {})
{
    BoundStatement s;
    s.sql = whole ? pageSql(range.has_value(), wholePageColumnsSql(), after)
                  : pageSql(range.has_value(), pageColumnsSql(), after);
    s.args << clientId;
    if (range)
        s.args << rangeArgs(range->start, range->end);
    s.args << afterStartArgs(after);
    s.args << OrderQueries::kPageSize << qint64(page) * OrderQueries::kPageSize;
    return s;
}

BoundStatement countStatement(qint64 clientId, const std::optional<QDateTime> &start,
                              const std::optional<QDateTime> &end)
{
    BoundStatement s;
    s.sql = QStringLiteral("SELECT COUNT(*) AS total FROM zlecenie WHERE ") + kClientsOrders;
    s.args << clientId;
    if (start && end) {
        s.sql += kInRange;
        s.args << rangeArgs(*start, *end);
    }
    return s;
}

std::optional<QDateTime> startOf(const std::optional<OrderQueries::DateRange> &range)
{
    return range ? std::optional<QDateTime>(range->start) : std::nullopt;
}

std::optional<QDateTime> endOf(const std::optional<OrderQueries::DateRange> &range)
{
    return range ? std::optional<QDateTime>(range->end) : std::nullopt;
}

engine::QueryOptions clientsOrders(qint64 clientId, const std::optional<OrderQueries::DateRange> &range,
                                   const QStringList &columns = {})
{
    engine::QueryOptions options;
    options.columns = columns;
    options.where = kClientsOrders;
    options.whereArgs << clientId;
    if (range) {
        options.where += kInRange;
        options.whereArgs << rangeArgs(range->start, range->end);
    }
    options.orderBy = kNewestFirst;
    return options;
}

QStringList shortOrderColumns()
{
    return QStringList() << o::kId << o::kNumber << o::kDescription;
}

engine::QueryOptions allOrderFolders()
{
    engine::QueryOptions options;
    options.columns = QStringList() << o::kId << o::kFolderPath << o::kIsFinish << o::kIsClosed;
    return options;
}

// The ids go in as one JSON array bound to one parameter: the driver binds a list of "?" in a time that grows with
// the square of its length (40,000 orders took seconds), and SQLite builds may cap the number of parameters.
QString jsonArray(const QList<qint64> &orderIds)
{
    QStringList ids;
    ids.reserve(orderIds.size());
    for (qint64 id : orderIds)
        ids << QString::number(id);
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

const QString kAmongIds = QStringLiteral(" IN (SELECT value FROM json_each(?))");

engine::QueryOptions sessionsIn(const QList<qint64> &orderIds)
{
    engine::QueryOptions options;
    options.where = session_columns::kOrderId + kAmongIds;
    options.whereArgs << jsonArray(orderIds);
    return options;
}

// The client's orders among these ids: each looked up by its id (the unary plus keeps SQLite from walking all of
// the client's orders on its index instead), then put in the list's order.
engine::QueryOptions clientsOrdersAmong(qint64 clientId, const std::optional<OrderQueries::DateRange> &range,
                                        const QList<qint64> &orderIds)
{
    engine::QueryOptions options = clientsOrders(clientId, range);
    options.where = QLatin1Char('+') + options.where + QStringLiteral(" AND ") + o::kId + kAmongIds;
    options.whereArgs << jsonArray(orderIds);
    return options;
}

engine::QueryOptions ordersById(const QList<qint64> &orderIds)
{
    engine::QueryOptions options;
    options.where = o::kId + kAmongIds;
    options.whereArgs << jsonArray(orderIds);
    options.orderBy = o::kId;
    return options;
}

// What a search's totals read of each order: the searched columns, the total and the flags of the list's switches.
const QStringList &totalsColumns()
{
    static const QStringList columns{o::kId,          o::kNumber,      o::kTotalCost,
                                     o::kDescription, o::kOrdererName, o::kIsClosed,
                                     o::kIsDeleted,   o::kIsFinish,    o::kIncludedInStatement};
    return columns;
}

engine::QueryOptions sessionsOfOrder(qint64 orderId)
{
    engine::QueryOptions options;
    options.where = session_columns::kOrderId + QStringLiteral(" = ?");
    options.whereArgs << orderId;
    return options;
}

bool matches(const engine::Row &row, const QString &lowerQuery)
{
    const QVariant number = row.value(o::kNumber);
    const QString numberText = number.isNull() ? QString() : QString::number(number.toLongLong());
    return row.value(o::kDescription).toString().toLower().contains(lowerQuery) ||
           row.value(o::kOrdererName).toString().toLower().contains(lowerQuery) || numberText.contains(lowerQuery);
}

// A column's value, none where it is NULL.
template <typename T> std::optional<T> unlessNull(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<T>(value.value<T>());
}

// The id, number and total of the orders that match the query and that `keep` takes, read one at a time on the
// database's thread. Each order costs its few numbers: a list of tens of thousands holds no row of theirs.
QCoro::Task<QList<OrderQueries::OrderTotal>> readOrderTotals(engine::Database &db, engine::QueryOptions options,
                                                             QString query,
                                                             std::function<bool(const engine::Row &)> keep)
{
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
            .arg(totalsColumns().join(QStringLiteral(", ")), tables::kOrder, options.where, options.orderBy);
    return db.run([sql, args = options.whereArgs, lowerQuery = query.toLower(),
                   keep = std::move(keep)](engine::SqlExecutor &executor) {
        QList<OrderQueries::OrderTotal> totals;
        executor.forEachRow(sql, args, [&](const engine::Row &row) {
            if ((lowerQuery.isEmpty() || matches(row, lowerQuery)) && (!keep || keep(row)))
                totals.append(OrderQueries::OrderTotal{row.at(0).toLongLong(), unlessNull<qint64>(row.at(1)),
                                                       unlessNull<double>(row.at(2))});
            return true;
        });
        return totals;
    });
}

engine::Rows filterRows(const engine::Rows &rows, const QString &query)
{
    if (query.isEmpty())
        return rows;
    const QString lowerQuery = query.toLower();
    engine::Rows kept;
    for (const engine::Row &row : rows) {
        if (matches(row, lowerQuery))
            kept.append(row);
    }
    return kept;
}

QDateTime oldestDate(const engine::Rows &rows)
{
    const QVariant value = rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("oldest"));
    if (value.isNull())
        return kNoOrdersDate;
    const std::optional<StoredDateTime> parsed = StoredDateTime::parse(value);
    if (!parsed)
        throw engine::DatabaseError(QStringLiteral("unreadable order date: ") + value.toString());
    return parsed->instant().toLocalTime();
}

engine::Row clientOfOrder(const engine::Rows &rows)
{
    if (rows.isEmpty())
        return engine::Row{{client_columns::kName, kUnknownClient}, {o::kIsDeleted, 0}};
    return rows.first();
}

engine::Row dateRange(const engine::Rows &rows)
{
    const engine::Row row = rows.isEmpty() ? engine::Row() : rows.first();
    const QVariant start = row.value(kRangeStart);
    const QVariant end = row.value(kRangeEnd);
    return engine::Row{{kRangeStart, start.isNull() ? QVariant(kNotAvailable) : start},
                       {kRangeEnd, end.isNull() ? QVariant(kNotAvailable) : end}};
}

double totalCost(const engine::Rows &rows)
{
    if (rows.isEmpty() || rows.first().value(o::kIsDeleted).toInt() == 1)
        return 0.0;
    const QVariant cost = rows.first().value(o::kTotalCost);
    return cost.isNull() ? 0.0 : cost.toDouble();
}
QVariantList openDeadlinesArguments()
{
    return QVariantList() << 0 << 0 << 0;
}

// The database's tasks of the reads that walk their rows one at a time, handed to the coroutines by plain functions:
// GCC 12 may destroy a lambda's captures made next to a co_await twice.
QCoro::Task<QVariantList> readOpenDeadlines(engine::Database &db)
{
    return db.run([](engine::SqlExecutor &sql) {
        QVariantList deadlines;
        sql.forEachRow(OrderQueries::openDeadlinesSql(), openDeadlinesArguments(),
                       [&deadlines](const engine::Row &row) {
                           deadlines.append(row.at(0));
                           return true;
                       });
        return deadlines;
    });
}

QCoro::Task<bool> findOpenDeadline(engine::Database &db, std::function<bool(const QVariant &)> test)
{
    return db.run([test = std::move(test)](engine::SqlExecutor &sql) {
        bool found = false;
        sql.forEachRow(OrderQueries::openDeadlinesSql(), openDeadlinesArguments(), [&](const engine::Row &row) {
            found = test(row.at(0));
            return !found;
        });
        return found;
    });
}

// The sessions grouped by order as they are read, on the database's thread: no list of every session is made on
// the way.
OrderQueries::SessionsByOrder sessionsByOrder(engine::SqlExecutor &executor, const QString &table,
                                              const QList<qint64> &orderIds)
{
    OrderQueries::SessionsByOrder grouped;
    if (orderIds.isEmpty())
        return grouped;
    const engine::QueryOptions options = sessionsIn(orderIds);
    const QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + options.where;
    int orderColumn = -1;
    executor.forEachRow(sql, options.whereArgs, [&](const engine::Row &row) {
        if (orderColumn < 0)
            orderColumn = row.indexOf(session_columns::kOrderId);
        grouped[row.at(orderColumn).toLongLong()].append(row);
        return true;
    });
    return grouped;
}

QCoro::Task<OrderQueries::SessionsByOrder> readSessionsByOrder(engine::Database &db, const QString &table,
                                                               const QList<qint64> &orderIds)
{
    return db.run(
        [table, orderIds](engine::SqlExecutor &executor) { return sessionsByOrder(executor, table, orderIds); });
}

QList<qint64> orderIdsOf(const engine::Rows &rows)
{
    QList<qint64> ids;
    ids.reserve(rows.size());
    const int id = rows.isEmpty() ? -1 : rows.first().indexOf(o::kId);
    for (const engine::Row &row : rows)
        ids << row.at(id).toLongLong();
    return ids;
}

const QString kWriteStampSql =
    QStringLiteral("SELECT total_changes() AS changes, data_version AS version FROM pragma_data_version");

// The register's stamp as a read begins; none when it cannot be read, so that no later read is taken for the same.
std::optional<OrderQueries::WriteStamp> writeStamp(engine::SqlExecutor &executor)
{
    try {
        const engine::Rows rows = executor.rawQuery(kWriteStampSql);
        if (rows.isEmpty())
            return std::nullopt;
        return OrderQueries::WriteStamp{rows.first().at(0).toLongLong(), rows.first().at(1).toLongLong()};
    } catch (const engine::DatabaseError &error) {
        qWarning().noquote() << "[OrderQueries] the register's stamp could not be read:" << error.what();
        return std::nullopt;
    }
}

// The sessions of the read's orders, into the read.
void readSessionsInto(engine::SqlExecutor &executor, OrderQueries::OrdersWithSessions &read)
{
    const QList<qint64> ids = orderIdsOf(read.rows);
    read.corrections = sessionsByOrder(executor, tables::kCorrectionSessions, ids);
    read.work = sessionsByOrder(executor, tables::kWorkSessions, ids);
}

// Runs reads of one job in one read transaction: they see one state of the file, whose lock is taken once (and its
// pages are checked once) instead of at each statement. Where no transaction can begin, each reads on its own.
template <typename Reads> auto inOneRead(engine::SqlExecutor &executor, Reads reads)
{
    bool begun = true;
    try {
        executor.execute(QStringLiteral("BEGIN"));
    } catch (const engine::DatabaseError &error) {
        qWarning().noquote() << "[OrderQueries] a read of one state could not begin:" << error.what();
        begun = false;
    }
    const auto end = qScopeGuard([&executor, begun] {
        if (!begun)
            return;
        try {
            executor.execute(QStringLiteral("COMMIT"));
        } catch (const engine::DatabaseError &error) {
            qWarning().noquote() << "[OrderQueries] ending a read failed:" << error.what();
        }
    });
    return reads();
}

// The page's rows and its orders' rows whole, out of the rows of the whole page's statement (the order's columns, then
// the client's name and the session ids).
void splitWholePage(const engine::Rows &rows, OrderQueries::Page &read)
{
    if (rows.isEmpty())
        return;
    const QStringList &names = rows.first().names();
    const qsizetype orderColumns = names.size() - 3;
    const QStringList wholeNames = names.mid(0, orderColumns);
    QList<int> pageIndexes;
    for (const QString &name : pageColumns()) {
        const int index = rows.first().indexOf(name);
        if (index < 0)
            throw engine::DatabaseError(QStringLiteral("no such column: ") + name);
        pageIndexes << index;
    }
    read.rows.reserve(rows.size());
    read.whole.rows.reserve(rows.size());
    for (const engine::Row &row : rows) {
        QVariantList pageValues;
        pageValues.reserve(pageIndexes.size());
        for (const int index : std::as_const(pageIndexes))
            pageValues << row.at(index);
        read.rows << engine::Row(pageColumns(), std::move(pageValues));
        QVariantList wholeValues;
        wholeValues.reserve(orderColumns);
        for (qsizetype column = 0; column < orderColumns; ++column)
            wholeValues << row.at(int(column));
        read.whole.rows << engine::Row(wholeNames, std::move(wholeValues));
    }
}

// A page with the client's count, and the page's orders with the others asked for read whole with their sessions, on
// the database's thread. The page's orders come whole with the page; the others asked for, when there are any, are
// read again with them, so that the whole orders keep the list's order.
OrderQueries::Page readPageOn(engine::SqlExecutor &executor, const OrderQueries::PageRequest &request)
{
    OrderQueries::Page read;
    read.whole.stamp = writeStamp(executor);
    const BoundStatement count = countStatement(request.clientId, startOf(request.range), endOf(request.range));
    const engine::Rows total = executor.rawQuery(count.sql, count.args);
    read.total = total.isEmpty() ? 0 : total.first().value(QStringLiteral("total")).toInt();
    if (request.after) {
        BoundStatement fromStart = count;
        fromStart.sql += afterStartSql(request.after, request.range.has_value());
        fromStart.args << afterStartArgs(request.after);
        const engine::Rows counted = executor.rawQuery(fromStart.sql, fromStart.args);
        read.fromStart = counted.isEmpty() ? 0 : counted.first().value(QStringLiteral("total")).toInt();
    } else {
        read.fromStart = std::max(0, read.total - request.page * OrderQueries::kPageSize);
    }
    const BoundStatement page =
        pageStatement(request.clientId, request.page, request.range, true, request.after);
    splitWholePage(executor.rawQuery(page.sql, page.args), read);
    const QList<qint64> pageIds = orderIdsOf(read.rows);
    const bool othersAsked = std::any_of(request.alsoWhole.cbegin(), request.alsoWhole.cend(),
                                         [&pageIds](qint64 id) { return !pageIds.contains(id); });
    if (othersAsked) {
        read.whole.rows = executor.query(
            tables::kOrder, clientsOrdersAmong(request.clientId, request.range, pageIds + request.alsoWhole));
    }
    readSessionsInto(executor, read.whole);
    return read;
}

QCoro::Task<OrderQueries::Page> readPage(engine::Database &db, OrderQueries::PageRequest request)
{
    return db.run(
        [request = std::move(request)](engine::SqlExecutor &executor) { return readPageOn(executor, request); });
}

const QString kOldestOrderDateSql = QStringLiteral("SELECT MIN(data_zlecenia) AS oldest FROM zlecenie");

// The opening's reads, each failing alone; no page is planned without the clients.
QCoro::Task<OrderQueries::Opening> readOpening(engine::Database &db, OrderQueries::OpeningPlan plan)
{
    return db.run([plan = std::move(plan)](engine::SqlExecutor &executor) {
        return inOneRead(executor, [&] {
            OrderQueries::Opening opening;
            std::optional<QDateTime> oldest;
            try {
                opening.oldest = oldestDate(executor.rawQuery(kOldestOrderDateSql));
                oldest = opening.oldest;
            } catch (...) {
                opening.oldestError = std::current_exception();
            }
            try {
                opening.clients = ClientStore::readClients(executor);
            } catch (...) {
                opening.clientsError = std::current_exception();
                return opening;
            }
            opening.request = plan(oldest, opening.clients);
            if (!opening.request)
                return opening;
            try {
                opening.page = readPageOn(executor, *opening.request);
            } catch (...) {
                opening.pageError = std::current_exception();
            }
            return opening;
        });
    });
}

// An opening whose database could not be had: neither the oldest date nor the clients were read.
OrderQueries::Opening unreadOpening(std::exception_ptr error)
{
    OrderQueries::Opening opening;
    opening.oldestError = error;
    opening.clientsError = error;
    return opening;
}

// The client's orders among the ids, whole and with their sessions, in one job of the database's thread.
QCoro::Task<OrderQueries::OrdersWithSessions> readOrdersAmong(engine::Database &db, engine::QueryOptions options,
                                                              QString query)
{
    return db.run([options = std::move(options), query = std::move(query)](engine::SqlExecutor &executor) {
        OrderQueries::OrdersWithSessions read;
        read.stamp = writeStamp(executor);
        read.rows = filterRows(executor.query(tables::kOrder, options), query);
        readSessionsInto(executor, read);
        return read;
    });
}

} // namespace

// The page's orders are picked on zlecenie alone (its index gives them in page order, so the offset
// is a walk along the index), and only those orders are joined with their client and their sessions.
// The client is the same for every order of the list, so joining it after the pick drops the same
// orders as joining it before: all of them when the client row is missing.
// Deadlines of the orders that are neither deleted nor finished, of clients that are not hidden: read off the index
// of the orders that have one.
QString OrderQueries::openDeadlinesSql()
{
    return QStringLiteral("SELECT z.deadline FROM %1 z JOIN %2 k ON z.klient_id = k.id "
                          "WHERE z.deadline IS NOT NULL AND z.is_deleted = ? AND z.is_finish = ? AND k.is_hidden = ? "
                          "ORDER BY z.id")
        .arg(tables::kOrder, tables::kClient);
}

QString OrderQueries::pagedOrdersSql(bool withRange)
{
    return pageSql(withRange, pageColumnsSql());
}

namespace {

// Whether two ranges bind the same texts: the start as it is, the end by its day.
bool sameBounds(const std::optional<OrderQueries::DateRange> &a, const std::optional<OrderQueries::DateRange> &b)
{
    if (!a || !b)
        return !a && !b;
    // Local times of one instant, and ends of one day, read as the same texts without writing them out.
    if (a->start.timeSpec() == Qt::LocalTime && b->start.timeSpec() == Qt::LocalTime &&
        a->end.timeSpec() == Qt::LocalTime && b->end.timeSpec() == Qt::LocalTime)
        return a->start == b->start && a->end.date() == b->end.date();
    return rangeArgs(a->start, a->end) == rangeArgs(b->start, b->end);
}

} // namespace

OrderQueries::PageRequest OrderQueries::PageRequest::of(qint64 clientId, int page, std::optional<DateRange> range,
                                                        QList<qint64> alsoWhole)
{
    PageRequest request;
    request.clientId = clientId;
    request.page = page;
    request.range = std::move(range);
    request.alsoWhole = std::move(alsoWhole);
    return request;
}

OrderQueries::PageRequest OrderQueries::PageRequest::following(qint64 clientId, std::optional<PageStart> after,
                                                               std::optional<DateRange> range, QList<qint64> alsoWhole)
{
    PageRequest request = of(clientId, 0, std::move(range), std::move(alsoWhole));
    request.after = std::move(after);
    return request;
}

bool OrderQueries::PageRequest::readsSameAs(const PageRequest &other) const
{
    return clientId == other.clientId && page == other.page && after == other.after &&
           sameBounds(range, other.range) &&
           QSet<qint64>(alsoWhole.cbegin(), alsoWhole.cend()) ==
               QSet<qint64>(other.alsoWhole.cbegin(), other.alsoWhole.cend());
}

OrderQueries::OrderQueries(DatabaseProvider database) : m_database(std::move(database)) {}

QCoro::Task<QVariantList> OrderQueries::getOpenOrderDeadlines()
{
    auto db = co_await m_database();
    co_return co_await readOpenDeadlines(*db);
}

QCoro::Task<bool> OrderQueries::anyOpenOrderDeadline(std::function<bool(const QVariant &)> test)
{
    auto db = co_await m_database();
    co_return co_await findOpenDeadline(*db, std::move(test));
}

QCoro::Task<engine::Rows> OrderQueries::getOrdersByClientIdPaginated(qint64 clientId, int page,
                                                                     std::optional<DateRange> range)
{
    const BoundStatement statement = pageStatement(clientId, page, range);
    auto db = co_await m_database();
    co_return co_await db->rawQuery(statement.sql, statement.args);
}

QCoro::Task<OrderQueries::Page>
OrderQueries::getPageWithSessions(qint64 clientId, int page, std::optional<DateRange> range, QList<qint64> alsoWhole)
{
    const PageRequest request = PageRequest::of(clientId, page, std::move(range), std::move(alsoWhole));
    auto db = co_await m_database();
    co_return co_await readPage(*db, request);
}

QCoro::Task<OrderQueries::Page> OrderQueries::getPageWithSessions(PageRequest request)
{
    auto db = co_await m_database();
    co_return co_await readPage(*db, std::move(request));
}

QCoro::Task<OrderQueries::Opening> OrderQueries::getOpening(OpeningPlan plan)
{
    std::shared_ptr<engine::Database> db;
    std::exception_ptr unopened;
    try {
        db = co_await m_database();
    } catch (...) {
        unopened = std::current_exception();
    }
    if (unopened)
        co_return unreadOpening(unopened);
    co_return co_await readOpening(*db, std::move(plan));
}

QCoro::Task<int> OrderQueries::getTotalOrdersByClientAndDateRange(qint64 clientId, std::optional<QDateTime> start,
                                                                  std::optional<QDateTime> end)
{
    const BoundStatement statement = countStatement(clientId, start, end);
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(statement.sql, statement.args);
    co_return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("total")).toInt();
}

QCoro::Task<OrderQueries::SessionsByOrder> OrderQueries::getWorkSessionsForOrders(QList<qint64> orderIds)
{
    return sessionsForOrders(tables::kWorkSessions, std::move(orderIds));
}

QCoro::Task<OrderQueries::SessionsByOrder> OrderQueries::getCorrectionSessionsForOrders(QList<qint64> orderIds)
{
    return sessionsForOrders(tables::kCorrectionSessions, std::move(orderIds));
}

QCoro::Task<OrderQueries::SessionsByOrder> OrderQueries::sessionsForOrders(QString table, QList<qint64> orderIds)
{
    if (orderIds.isEmpty())
        co_return SessionsByOrder();
    auto db = co_await m_database();
    co_return co_await readSessionsByOrder(*db, table, orderIds);
}

QCoro::Task<engine::Rows> OrderQueries::getWorkSessions(qint64 orderId)
{
    return sessionsOf(tables::kWorkSessions, orderId);
}

QCoro::Task<engine::Rows> OrderQueries::getCorrectionSessions(qint64 orderId)
{
    return sessionsOf(tables::kCorrectionSessions, orderId);
}

QCoro::Task<engine::Rows> OrderQueries::sessionsOf(QString table, qint64 orderId)
{
    auto db = co_await m_database();
    co_return co_await db->query(table, sessionsOfOrder(orderId));
}

QCoro::Task<engine::Rows> OrderQueries::searchOrders(qint64 clientId, QString query, std::optional<DateRange> range)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->query(tables::kOrder, clientsOrders(clientId, range));
    co_return filterRows(rows, query);
}

QCoro::Task<OrderQueries::OrdersWithSessions>
OrderQueries::searchOrdersAmong(qint64 clientId, QString query, std::optional<DateRange> range, QList<qint64> orderIds)
{
    if (orderIds.isEmpty())
        co_return OrdersWithSessions();
    const engine::QueryOptions options = clientsOrdersAmong(clientId, range, orderIds);
    auto db = co_await m_database();
    co_return co_await readOrdersAmong(*db, options, std::move(query));
}

QCoro::Task<QList<OrderQueries::OrderTotal>>
OrderQueries::searchOrderTotals(qint64 clientId, QString query, std::optional<DateRange> range,
                                std::function<bool(const engine::Row &)> keep)
{
    const engine::QueryOptions options = clientsOrders(clientId, range);
    auto db = co_await m_database();
    co_return co_await readOrderTotals(*db, options, std::move(query), std::move(keep));
}

QCoro::Task<engine::Rows> OrderQueries::getOrdersById(QList<qint64> orderIds)
{
    if (orderIds.isEmpty())
        co_return engine::Rows();
    const engine::QueryOptions options = ordersById(orderIds);
    auto db = co_await m_database();
    co_return co_await db->query(tables::kOrder, options);
}

QCoro::Task<engine::Rows> OrderQueries::getOrderById(qint64 orderId)
{
    auto db = co_await m_database();
    engine::QueryOptions options;
    options.where = QStringLiteral("id = ?");
    options.whereArgs << orderId;
    co_return co_await db->query(tables::kOrder, options);
}

QCoro::Task<engine::Rows> OrderQueries::getOrderByClientAndNumber(qint64 clientId, int orderNumber)
{
    auto db = co_await m_database();
    engine::QueryOptions options = clientsOrders(clientId, std::nullopt);
    options.where += QStringLiteral(" AND numer_zlecenia = ?");
    options.whereArgs << orderNumber;
    co_return co_await db->query(tables::kOrder, options);
}

QCoro::Task<QDateTime> OrderQueries::getOldestOrderDate()
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(kOldestOrderDateSql);
    co_return oldestDate(rows);
}

QCoro::Task<engine::Rows> OrderQueries::getOrdersForClient(qint64 clientId)
{
    auto db = co_await m_database();
    co_return co_await db->query(tables::kOrder, clientsOrders(clientId, std::nullopt, shortOrderColumns()));
}

QCoro::Task<engine::Rows> OrderQueries::getAllOrderFolders()
{
    auto db = co_await m_database();
    co_return co_await db->query(tables::kOrder, allOrderFolders());
}

QCoro::Task<engine::Rows> OrderQueries::getOrdersForFolderMigration()
{
    auto db = co_await m_database();
    co_return co_await db->rawQuery(
        QStringLiteral("SELECT z.id AS id, z.sciezka_katalogu AS sciezka_katalogu, z.numer_zlecenia AS numer_zlecenia, "
                       "z.opis_zlecenia AS opis_zlecenia, z.data_zlecenia AS data_zlecenia, k.nazwa AS klient_nazwa "
                       "FROM zlecenie z LEFT JOIN klient k ON k.id = z.klient_id WHERE z.is_deleted = 0 "
                       "ORDER BY z.id"));
}

QCoro::Task<engine::Row> OrderQueries::getClientNameByOrderId(qint64 orderId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(
        QStringLiteral("SELECT k.nazwa, k.directory_path, COALESCE(z.is_deleted, 0) AS is_deleted "
                       "FROM zlecenie z INNER JOIN klient k ON z.klient_id = k.id WHERE z.id = ? LIMIT 1"),
        QVariantList() << orderId);
    co_return clientOfOrder(rows);
}

QCoro::Task<engine::Row> OrderQueries::getOrderDateRange(qint64 orderId)
{
    auto db = co_await m_database();
    const engine::Rows rows =
        co_await db->rawQuery(QStringLiteral("SELECT MIN(data_sesji) AS \"start\", MAX(data_sesji) AS \"end\" "
                                             "FROM sesje_poprawkowe WHERE zlecenie_id = ?"),
                              QVariantList() << orderId);
    co_return dateRange(rows);
}

QCoro::Task<double> OrderQueries::getTotalCostByOrderId(qint64 orderId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(
        QStringLiteral("SELECT total_cost, is_deleted FROM zlecenie WHERE id = ? LIMIT 1"), QVariantList() << orderId);
    co_return totalCost(rows);
}

} // namespace quorvel::app
