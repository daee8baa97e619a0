#include "app/data/stores/client_store.h"

#include "app/data/db/table_names.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "engine/time/clock.h"

namespace quorvel::app {

namespace {
const QString kUnknownName = QStringLiteral("Unknown Client");
const QString kById = QStringLiteral("id = ?");

// Query options and rows are built outside the coroutines: GCC 12 miscompiles brace lists inside
// coroutine bodies.
engine::QueryOptions firstWhere(const QString &where, const QVariantList &args, const QStringList &columns = {})
{
    engine::QueryOptions options;
    options.columns = columns;
    options.where = where;
    options.whereArgs = args;
    options.limit = 1;
    return options;
}

engine::QueryOptions allWhere(const QString &where, const QVariantList &args, const QStringList &columns = {})
{
    engine::QueryOptions options;
    options.columns = columns;
    options.where = where;
    options.whereArgs = args;
    return options;
}

// A path that is not given is stored as "", as the table's paths are when none was made.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

engine::Row clientRow(const QString &name, const QString &logoPath, const QString &directoryPath)
{
    namespace c = client_columns;
    const QString empty = QStringLiteral("");
    return {{c::kName, name},
            {c::kLogoPath, text(logoPath)},
            {c::kDirectoryPath, text(directoryPath)},
            {c::kFullName, empty},
            {c::kAddress, empty},
            {c::kNip, empty},
            {c::kNotes, empty},
            {c::kIsHidden, 0},
            {c::kCreatedAt, engine::Clock::instance().now().toString(Qt::ISODateWithMs)}};
}

engine::Row ordererRow(const QString &name, qint64 clientId)
{
    return {{client_columns::kOrdererName, name}, {client_columns::kOrdererClientId, clientId}};
}

engine::Row ordererNameRow(const QString &name)
{
    return {{client_columns::kOrdererName, name}};
}

// The editable columns that the row holds, with their values.
engine::Row editableColumnsOf(const engine::Row &row)
{
    engine::Row values;
    for (const QString &column : client_columns::kEditableColumns)
        if (row.contains(column))
            values.insert(column, row.value(column));
    return values;
}

engine::QueryOptions newestNamed(const QString &name)
{
    engine::QueryOptions options =
        firstWhere(QStringLiteral("nazwa = ?"), QVariantList() << name, QStringList() << client_columns::kId);
    options.orderBy = QStringLiteral("id DESC");
    return options;
}

engine::Row hiddenRow(bool hidden)
{
    return {{client_columns::kIsHidden, hidden ? 1 : 0}};
}

QString nameOrUnknown(const engine::Rows &rows, const QString &column)
{
    return rows.isEmpty() ? kUnknownName : rows.first().value(column).toString();
}

// The client's orderer whose name matches under NOCASE (ASCII letters only).
const QString kOrdererOfClient = QStringLiteral("nazwisko = ? COLLATE NOCASE AND klient_id = ?");
} // namespace

ClientStore::ClientStore(DatabaseProvider database) : m_database(std::move(database)) {}

QCoro::Task<bool> ClientStore::insertClient(QString name, QString logoPath, QString directoryPath)
{
    auto db = co_await m_database();
    const engine::Rows existing =
        co_await db->query(tables::kClient, firstWhere(QStringLiteral("nazwa = ?"), QVariantList() << name));
    if (!existing.isEmpty())
        co_return false;
    co_await db->insert(tables::kClient, clientRow(name, logoPath, directoryPath));
    co_return true;
}

QCoro::Task<engine::Rows> ClientStore::getClients()
{
    auto db = co_await m_database();
    co_return co_await db->run(&ClientStore::readClients);
}

engine::Rows ClientStore::readClients(engine::SqlExecutor &executor)
{
    return executor.query(tables::kClient, allWhere(QStringLiteral("is_hidden = ?"), QVariantList() << 0));
}

QCoro::Task<engine::Rows> ClientStore::getAllClients()
{
    auto db = co_await m_database();
    co_return co_await db->query(tables::kClient);
}

QCoro::Task<std::optional<qint64>> ClientStore::getClientIdByName(QString name)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->query(tables::kClient, newestNamed(name));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first().value(client_columns::kId).toLongLong();
}

QCoro::Task<int> ClientStore::updateClient(engine::Row row)
{
    const engine::Row values = editableColumnsOf(row);
    const QVariant id = row.value(client_columns::kId);
    if (values.isEmpty() || id.isNull())
        co_return 0;
    auto db = co_await m_database();
    co_return co_await db->update(tables::kClient, values, kById, QVariantList() << id);
}

QCoro::Task<QString> ClientStore::getClientName(qint64 clientId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->query(
        tables::kClient, firstWhere(kById, QVariantList() << clientId, QStringList() << client_columns::kName));
    co_return nameOrUnknown(rows, client_columns::kName);
}

QCoro::Task<> ClientStore::updateClientVisibility(qint64 clientId, bool hidden)
{
    auto db = co_await m_database();
    co_await db->update(tables::kClient, hiddenRow(hidden), kById, QVariantList() << clientId);
}

QCoro::Task<bool> ClientStore::clientExists(qint64 clientId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->query(
        tables::kClient, firstWhere(kById, QVariantList() << clientId, QStringList() << client_columns::kId));
    co_return !rows.isEmpty();
}

QCoro::Task<bool> ClientStore::ordererExists(qint64 ordererId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->query(
        tables::kOrderer, firstWhere(kById, QVariantList() << ordererId, QStringList() << client_columns::kId));
    co_return !rows.isEmpty();
}

QCoro::Task<bool> ClientStore::hasOrders(qint64 clientId)
{
    auto db = co_await m_database();
    const engine::Rows rows =
        co_await db->query(tables::kOrder, firstWhere(QStringLiteral("klient_id = ?"), QVariantList() << clientId,
                                                      QStringList() << order_columns::kId));
    co_return !rows.isEmpty();
}

QString ClientStore::averageRatingSql()
{
    // AVG leaves out the orders without a rating all the same: the condition only lets the index of the rated orders
    // answer.
    return QStringLiteral("SELECT AVG(ocena_zlecenia) AS average FROM %1 WHERE klient_id = ? AND ocena_zlecenia IS "
                          "NOT NULL")
        .arg(tables::kOrder);
}

QCoro::Task<double> ClientStore::getClientAverageRating(qint64 clientId)
{
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->rawQuery(averageRatingSql(), QVariantList() << clientId);
    const QVariant average = rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("average"));
    co_return average.isNull() ? 0.0 : average.toDouble();
}

QCoro::Task<engine::Rows> ClientStore::queryRows(qint64 clientId)
{
    auto db = co_await m_database();
    co_return co_await db->query(tables::kOrderer,
                                 allWhere(QStringLiteral("klient_id = ?"), QVariantList() << clientId,
                                          QStringList() << client_columns::kOrdererId << client_columns::kOrdererName
                                                        << client_columns::kOrdererClientId));
}

QCoro::Task<QString> ClientStore::getOrdererName(qint64 ordererId)
{
    auto db = co_await m_database();
    const engine::Rows rows =
        co_await db->query(tables::kOrderer, firstWhere(kById, QVariantList() << ordererId,
                                                        QStringList() << client_columns::kOrdererName));
    co_return nameOrUnknown(rows, client_columns::kOrdererName);
}

QCoro::Task<qint64> ClientStore::upsertOrderer(QString name, qint64 clientId)
{
    const QString trimmed = name.trimmed();
    auto db = co_await m_database();
    const engine::Rows found =
        co_await db->query(tables::kOrderer, firstWhere(kOrdererOfClient, QVariantList() << trimmed << clientId));
    if (found.isEmpty())
        co_return co_await db->insert(tables::kOrderer, ordererRow(trimmed, clientId));
    const qint64 id = found.first().value(client_columns::kOrdererId).toLongLong();
    if (found.first().value(client_columns::kOrdererName).toString() != trimmed)
        co_await db->update(tables::kOrderer, ordererNameRow(trimmed), kById, QVariantList() << id);
    co_return id;
}

QCoro::Task<int> ClientStore::deleteOrderer(qint64 ordererId)
{
    auto db = co_await m_database();
    co_return co_await db->remove(tables::kOrderer, kById, QVariantList() << ordererId);
}

QCoro::Task<> ClientStore::deleteOrdererIfUnused(QString name, qint64 clientId)
{
    const QString trimmed = name.trimmed();
    auto db = co_await m_database();
    const engine::Rows naming = co_await db->query(
        tables::kOrder, firstWhere(QStringLiteral("klient_id = ? AND nazwisko_osoby_zamawiajacej = ?"),
                                   QVariantList() << clientId << trimmed, QStringList() << order_columns::kId));
    if (naming.isEmpty())
        co_await db->remove(tables::kOrderer, kOrdererOfClient, QVariantList() << trimmed << clientId);
}

} // namespace quorvel::app
