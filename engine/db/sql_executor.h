#pragma once

#include "engine/db/row.h"

#include <QHash>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class QSqlQuery;

namespace quorvel::engine {

class SqliteReader;

// Runs statements on one open connection, synchronously, on the thread that owns the connection.
// Table and column names given to insert/update/query are checked against the database's own
// catalog before they reach the SQL text; values are always bound.
class SqlExecutor {
public:
    explicit SqlExecutor(QSqlDatabase connection);
    ~SqlExecutor();
    SqlExecutor(const SqlExecutor &) = delete;
    SqlExecutor &operator=(const SqlExecutor &) = delete;

    Rows query(const QString &table, const QueryOptions &options = {});
    qint64 insert(const QString &table, const Row &values, ConflictAlgorithm conflict = ConflictAlgorithm::None);
    int update(const QString &table, const Row &values, const QString &where = {}, const QVariantList &whereArgs = {});
    int remove(const QString &table, const QString &where = {}, const QVariantList &whereArgs = {});

    Rows rawQuery(const QString &sql, const QVariantList &args = {});
    // Hands the statement's rows to `visit` one at a time, none kept, until it answers false or the rows end:
    // a reader that keeps little of many rows never holds them all.
    void forEachRow(const QString &sql, const QVariantList &args, const std::function<bool(const Row &)> &visit);
    qint64 rawInsert(const QString &sql, const QVariantList &args = {});
    int rawUpdate(const QString &sql, const QVariantList &args = {});
    void execute(const QString &sql, const QVariantList &args = {});

    int userVersion();
    void setUserVersion(int version);

    // The columns of a table, from the catalog; empty when there is no such table.
    QStringList columns(const QString &table);
    bool tableExists(const QString &table);

    QSqlDatabase connection() const { return m_connection; }

private:
    QSqlQuery &run(const QString &sql, const QVariantList &args);
    void checkTable(const QString &table);
    QStringList knownColumns(const QString &table, const Row &values, const char *operation);
    Rows readRows(const QString &sql, const QVariantList &args);
    void forgetCatalog(const QString &sql);

    QSqlDatabase m_connection;
    QHash<QString, QStringList> m_columns;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    // Reads rows straight from SQLite; writes go through Qt's driver.
    std::unique_ptr<SqliteReader> m_reader;
};

} // namespace quorvel::engine
