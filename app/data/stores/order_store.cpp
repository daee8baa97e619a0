#include "app/data/stores/order_store.h"

#include "app/data/db/table_names.h"
#include "app/data/stores/order_columns.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace quorvel::app {

namespace {
namespace o = order_columns;

const QString kOrderById = QStringLiteral("id = ?");

QString now()
{
    return engine::Clock::instance().now().toString(Qt::ISODateWithMs);
}

QVariant optionalText(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Options, rows and argument lists are built outside the coroutines: GCC 12 miscompiles brace lists
// inside coroutine bodies.
engine::QueryOptions orderColumns(qint64 orderId, const QStringList &columns)
{
    engine::QueryOptions options;
    options.columns = columns;
    options.where = kOrderById;
    options.whereArgs = QVariantList() << orderId;
    options.limit = 1;
    return options;
}

engine::Row newOrderRow(qint64 clientId, const QString &ordererName, const QString &description,
                        const QString &orderTime, int orderNumber, double totalCost, const QString &folderPath,
                        const std::optional<QString> &deadline)
{
    return {{o::kClientId, clientId},
            {o::kOrdererName, ordererName},
            {o::kDescription, description},
            {o::kOrderDate, orderTime},
            {o::kRevisionSessionCount, 0},
            {o::kRating, 5},
            {o::kNumber, orderNumber},
            {o::kFolderPath, folderPath},
            {o::kDeadline, optionalText(deadline)},
            {o::kIsClosed, 0},
            {o::kIsDeleted, 0},
            {o::kIsFinish, 0},
            {o::kTotalCost, totalCost},
            {o::kIncludedInStatement, 0}};
}

// The orders of one client and period that a bulk change may touch.
const QString kBulkPeriod = QStringLiteral("klient_id = ? AND is_deleted = 0 AND is_finish = 0 AND "
                                           "data_zlecenia BETWEEN ? AND ?");

QCoro::Task<int> postBulkStatus(engine::Database &db, qint64 clientId, const QString &from, const QString &to,
                                bool close)
{
    const QVariantList period = QVariantList() << clientId << from << to;
    return db.transaction([period, close](engine::SqlExecutor &sql) {
        QVariantList status;
        status << (close ? 1 : 0);
        status += period;
        const int matched =
            sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET is_closed = ? WHERE ") + kBulkPeriod, status);
        if (close)
            sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET deadline = NULL WHERE is_closed = 1 AND ") + kBulkPeriod,
                          period);
        return matched;
    });
}

// The pairs go in as one JSON array bound to one parameter, so that thousands of orders take one statement.
QString folderPathsJson(const QList<std::pair<qint64, QString>> &folderPaths)
{
    QJsonArray pairs;
    for (const auto &[orderId, path] : folderPaths)
        pairs.append(QJsonArray{orderId, path});
    return QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
}

QCoro::Task<QList<qint64>> postFolderPaths(engine::Database &db, const QList<std::pair<qint64, QString>> &folderPaths)
{
    const QVariantList pairs = QVariantList() << folderPathsJson(folderPaths);
    const int expected = int(folderPaths.size());
    return db.transaction([pairs, expected](engine::SqlExecutor &sql) {
        const int changed = sql.rawUpdate(
            QStringLiteral("UPDATE zlecenie SET sciezka_katalogu = given.path FROM (SELECT value ->> 0 AS id, "
                           "value ->> 1 AS path FROM json_each(?)) AS given WHERE zlecenie.id = given.id"),
            pairs);
        QList<qint64> missing;
        if (changed == expected)
            return missing;
        const engine::Rows rows = sql.rawQuery(QStringLiteral("SELECT value ->> 0 AS id FROM json_each(?) WHERE "
                                                              "value ->> 0 NOT IN (SELECT id FROM zlecenie)"),
                                               pairs);
        for (const engine::Row &row : rows)
            missing.append(row.value(QStringLiteral("id")).toLongLong());
        return missing;
    });
}

engine::Row oneColumn(const QString &column, const QVariant &value)
{
    return {{column, value}};
}

engine::Row toAcceptRow(bool toAccept)
{
    engine::Row row{{o::kToAccept, toAccept ? 1 : 0}};
    if (toAccept)
        row.insert(o::kToAcceptDate, now());
    return row;
}

engine::Row deadlineRow(const QString &deadline)
{
    return {{o::kDeadline, deadline}, {o::kLastDeadline, deadline}};
}

engine::Row clearedDeadlineRow(const std::optional<QString> &previous)
{
    return {{o::kDeadline, QVariant()}, {o::kLastDeadline, optionalText(previous)}};
}

// The deadline that was in force: the current one, else the last one kept.
std::optional<QString> previousDeadlineOf(const engine::Rows &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    for (const QString &column : {o::kDeadline, o::kLastDeadline}) {
        const QVariant value = rows.first().value(column);
        if (!value.isNull())
            return value.toString();
    }
    return std::nullopt;
}

QString includeInStatementSql(int count)
{
    return QStringLiteral("UPDATE zlecenie SET included_in_statement = 1 WHERE id IN (") +
           QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
}

QVariantList idArguments(const QList<qint64> &ids)
{
    QVariantList args;
    for (qint64 id : ids)
        args.append(id);
    return args;
}

const QString kDirectoryMetadataSql =
    QStringLiteral("SELECT z.id AS id, z.sciezka_katalogu AS sciezka_katalogu, z.numer_zlecenia AS numer_zlecenia, "
                   "z.nazwisko_osoby_zamawiajacej AS nazwisko_osoby_zamawiajacej, z.opis_zlecenia AS opis_zlecenia, "
                   "z.data_zlecenia AS data_zlecenia, z.klient_id AS klient_id, k.nazwa AS klient_nazwa "
                   "FROM zlecenie z INNER JOIN klient k ON k.id = z.klient_id WHERE z.id = ? LIMIT 1");
} // namespace

OrderStore::OrderStore(DatabaseProvider database) : m_database(std::move(database)) {}

QCoro::Task<qint64> OrderStore::insertOrder(qint64 clientId, QString ordererName, QString description,
                                            QString orderTime, int orderNumber, double totalCost, QString folderPath,
                                            std::optional<QString> deadline)
{
    const engine::Row row =
        newOrderRow(clientId, ordererName, description, orderTime, orderNumber, totalCost, folderPath, deadline);
    auto db = co_await m_database();
    co_return co_await db->insert(tables::kOrder, row);
}

QCoro::Task<int> OrderStore::getNextOrderNumber(qint64 clientId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(
        QStringLiteral("SELECT COUNT(*) AS count FROM zlecenie WHERE klient_id = ?"), QVariantList() << clientId);
    co_return (rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("count")).toInt()) + 1;
}

QCoro::Task<> OrderStore::updateOrderNote(qint64 orderId, QString note)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, oneColumn(o::kNote, note), kOrderById, QVariantList() << orderId);
}

QCoro::Task<> OrderStore::updateOrderStatus(qint64 orderId, bool closed)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, oneColumn(o::kIsClosed, closed ? 1 : 0), kOrderById, QVariantList() << orderId);
}

QCoro::Task<> OrderStore::updateToAcceptStatus(qint64 orderId, bool toAccept)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, toAcceptRow(toAccept), kOrderById, QVariantList() << orderId);
}

QCoro::Task<> OrderStore::updateOrderRating(qint64 orderId, int rating)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, oneColumn(o::kRating, rating), kOrderById, QVariantList() << orderId);
}

QCoro::Task<> OrderStore::updateOrderDeadline(qint64 orderId, QString deadline)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, deadlineRow(deadline), kOrderById, QVariantList() << orderId);
}

QCoro::Task<> OrderStore::updateOrderStatementInclusion(qint64 orderId)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, oneColumn(o::kIncludedInStatement, 0), kOrderById, QVariantList() << orderId);
}

QCoro::Task<> OrderStore::updateDeadlineToNull(qint64 orderId, std::optional<QString> previousDeadline)
{
    auto db = co_await m_database();
    std::optional<QString> previous = previousDeadline;
    if (!previous) {
        const engine::Rows rows = co_await db->query(
            tables::kOrder, orderColumns(orderId, QStringList() << o::kDeadline << o::kLastDeadline));
        previous = previousDeadlineOf(rows);
    }
    co_await db->update(tables::kOrder, clearedDeadlineRow(previous), kOrderById, QVariantList() << orderId);
}

QCoro::Task<int> OrderStore::update(engine::Row row)
{
    const QVariantList id = QVariantList() << row.value(o::kId);
    auto db = co_await m_database();
    co_return co_await db->update(tables::kOrder, row, kOrderById, id);
}

QCoro::Task<int> OrderStore::bulkUpdateOrderStatus(qint64 clientId, QString from, QString to, bool close)
{
    auto db = co_await m_database();
    co_return co_await postBulkStatus(*db, clientId, from, to, close);
}

QCoro::Task<> OrderStore::markOrdersIncludedInStatement(QList<qint64> orderIds)
{
    if (orderIds.isEmpty())
        co_return;
    const QString sql = includeInStatementSql(orderIds.size());
    const QVariantList args = idArguments(orderIds);
    auto db = co_await m_database();
    co_await db->rawUpdate(sql, args);
}

QCoro::Task<std::optional<QString>> OrderStore::getOrderFolderPath(qint64 orderId)
{
    auto db = co_await m_database();
    const engine::Rows rows =
        co_await db->query(tables::kOrder, orderColumns(orderId, QStringList() << o::kFolderPath));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first().value(o::kFolderPath).toString();
}

QCoro::Task<> OrderStore::updateOrderFolderPath(qint64 orderId, QString folderPath)
{
    auto db = co_await m_database();
    co_await db->update(tables::kOrder, oneColumn(o::kFolderPath, folderPath), kOrderById, QVariantList() << orderId);
}

QCoro::Task<QList<qint64>> OrderStore::updateOrderFolderPaths(QList<std::pair<qint64, QString>> folderPaths)
{
    auto db = co_await m_database();
    co_return co_await postFolderPaths(*db, folderPaths);
}

QCoro::Task<int> OrderStore::markOrderDeleted(qint64 orderId)
{
    auto db = co_await m_database();
    co_return co_await db->update(tables::kOrder, oneColumn(o::kIsDeleted, 1), kOrderById, QVariantList() << orderId);
}

QCoro::Task<std::optional<engine::Row>> OrderStore::getOrderDirectoryMetadata(qint64 orderId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(kDirectoryMetadataSql, QVariantList() << orderId);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

} // namespace quorvel::app
