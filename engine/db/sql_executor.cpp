#include "engine/db/sql_executor.h"

#include "engine/db/database_error.h"
#include "engine/db/sqlite_reader.h"
#include "engine/db/write_place.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorvel::engine {

namespace {

constexpr int kMaxCachedStatements = 128;

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString messageOf(const QSqlError &error)
{
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

int codeOf(const QSqlError &error)
{
    return error.nativeErrorCode().toInt();
}

// The error with the system's error number behind it (a drive that turned read-only, a full one, ...), and what the
// file's place shows when the statement could not write.
DatabaseError errorOf(const QSqlError &error, const QSqlDatabase &connection)
{
    DatabaseError failure(messageOf(error), codeOf(error));
    failure.setSystemError(SqliteReader::systemErrorOf(connection));
    WritePlace::explain(failure, connection.databaseName());
    return failure;
}

QString conflictClause(ConflictAlgorithm conflict)
{
    switch (conflict) {
    case ConflictAlgorithm::None:
        return {};
    case ConflictAlgorithm::Rollback:
        return QStringLiteral(" OR ROLLBACK");
    case ConflictAlgorithm::Abort:
        return QStringLiteral(" OR ABORT");
    case ConflictAlgorithm::Fail:
        return QStringLiteral(" OR FAIL");
    case ConflictAlgorithm::Ignore:
        return QStringLiteral(" OR IGNORE");
    case ConflictAlgorithm::Replace:
        return QStringLiteral(" OR REPLACE");
    }
    return {};
}

} // namespace

SqlExecutor::SqlExecutor(QSqlDatabase connection)
    : m_connection(std::move(connection)), m_reader(std::make_unique<SqliteReader>(m_connection))
{
}

SqlExecutor::~SqlExecutor()
{
    m_statements.clear();
    m_reader.reset();
}

Rows SqlExecutor::readRows(const QString &sql, const QVariantList &args)
{
    Rows rows;
    m_reader->forEach(sql, args, [&rows](Row &&row) {
        rows.append(std::move(row));
        return true;
    });
    return rows;
}

QSqlQuery &SqlExecutor::run(const QString &sql, const QVariantList &args)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= kMaxCachedStatements)
            m_statements.clear();
        auto statement = std::make_shared<QSqlQuery>(m_connection);
        statement->setForwardOnly(true);
        if (!statement->prepare(sql))
            throw errorOf(statement->lastError(), m_connection);
        it = m_statements.insert(sql, statement);
    }
    QSqlQuery &statement = **it;
    for (int i = 0; i < args.size(); ++i) {
        const QVariant &value = args.at(i);
        statement.bindValue(i, value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value);
    }
    if (!statement.exec()) {
        // Taken before the statement is reset, which forgets the system's error number.
        const DatabaseError failure = errorOf(statement.lastError(), m_connection);
        statement.finish();
        throw failure;
    }
    return statement;
}

void SqlExecutor::forgetCatalog(const QString &sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    if (head.startsWith(QLatin1String("ALTER")) || head.startsWith(QLatin1String("CREATE")) ||
        head.startsWith(QLatin1String("DROP"))) {
        // Qt keeps the column layout of a prepared statement, so statements prepared before a
        // schema change are prepared again.
        m_columns.clear();
        m_statements.clear();
        m_reader->clear();
    }
}

bool SqlExecutor::tableExists(const QString &table)
{
    if (m_columns.contains(table))
        return true;
    bool found = false;
    m_reader->forEach(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?"),
                      {table}, [&found](Row &&) {
                          found = true;
                          return false;
                      });
    return found;
}

QStringList SqlExecutor::columns(const QString &table)
{
    auto cached = m_columns.constFind(table);
    if (cached != m_columns.constEnd())
        return *cached;
    if (!tableExists(table))
        return {};
    QSqlQuery &q = run(QStringLiteral("PRAGMA table_info(") + quoted(table) + QLatin1Char(')'), {});
    QStringList names;
    while (q.next())
        names.append(q.value(1).toString());
    q.finish();
    m_columns.insert(table, names);
    return names;
}

void SqlExecutor::checkTable(const QString &table)
{
    if (!tableExists(table))
        throw DatabaseError(QStringLiteral("no such table: ") + table);
}

QStringList SqlExecutor::knownColumns(const QString &table, const Row &values, const char *operation)
{
    const QStringList existing = columns(table);
    if (existing.isEmpty())
        throw DatabaseError(QStringLiteral("no such table: ") + table);
    QStringList known;
    for (const QString &name : values.keys()) {
        if (existing.contains(name))
            known.append(name);
        else
            qWarning("[Database] %s on %s skips %s: not a column of the table", operation, qPrintable(table),
                     qPrintable(name));
    }
    return known;
}

Rows SqlExecutor::query(const QString &table, const QueryOptions &options)
{
    checkTable(table);
    QString sql = options.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    sql += options.columns.isEmpty() ? QStringLiteral("*") : options.columns.join(QStringLiteral(", "));
    sql += QStringLiteral(" FROM ") + quoted(table);
    if (!options.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + options.where;
    if (!options.groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + options.groupBy;
    if (!options.having.isEmpty())
        sql += QStringLiteral(" HAVING ") + options.having;
    if (!options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    if (options.limit >= 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(options.limit);
    if (options.offset >= 0) {
        if (options.limit < 0)
            sql += QStringLiteral(" LIMIT -1");
        sql += QStringLiteral(" OFFSET ") + QString::number(options.offset);
    }
    return readRows(sql, options.whereArgs);
}

qint64 SqlExecutor::insert(const QString &table, const Row &values, ConflictAlgorithm conflict)
{
    const QStringList names = knownColumns(table, values, "insert");
    QString sql = QStringLiteral("INSERT") + conflictClause(conflict) + QStringLiteral(" INTO ") + quoted(table);
    QVariantList args;
    if (names.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList quotedNames;
        for (const QString &name : names) {
            quotedNames.append(quoted(name));
            args.append(values.value(name));
        }
        sql += QStringLiteral(" (") + quotedNames.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QSqlQuery &q = run(sql, args);
    const qint64 id = q.numRowsAffected() > 0 ? q.lastInsertId().toLongLong() : 0;
    q.finish();
    return id;
}

int SqlExecutor::update(const QString &table, const Row &values, const QString &where, const QVariantList &whereArgs)
{
    const QStringList names = knownColumns(table, values, "update");
    if (names.isEmpty())
        throw DatabaseError(QStringLiteral("update of ") + table + QStringLiteral(" names no column of the table"));
    QStringList assignments;
    QVariantList args;
    for (const QString &name : names) {
        assignments.append(quoted(name) + QStringLiteral(" = ?"));
        args.append(values.value(name));
    }
    args.append(whereArgs);
    QString sql =
        QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QSqlQuery &q = run(sql, args);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

int SqlExecutor::remove(const QString &table, const QString &where, const QVariantList &whereArgs)
{
    checkTable(table);
    QString sql = QStringLiteral("DELETE FROM ") + quoted(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QSqlQuery &q = run(sql, whereArgs);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

Rows SqlExecutor::rawQuery(const QString &sql, const QVariantList &args)
{
    forgetCatalog(sql);
    return readRows(sql, args);
}

void SqlExecutor::forEachRow(const QString &sql, const QVariantList &args,
                             const std::function<bool(const Row &)> &visit)
{
    m_reader->forEach(sql, args, [&visit](Row &&row) { return visit(row); });
}

qint64 SqlExecutor::rawInsert(const QString &sql, const QVariantList &args)
{
    QSqlQuery &q = run(sql, args);
    const qint64 id = q.numRowsAffected() > 0 ? q.lastInsertId().toLongLong() : 0;
    q.finish();
    return id;
}

int SqlExecutor::rawUpdate(const QString &sql, const QVariantList &args)
{
    QSqlQuery &q = run(sql, args);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

void SqlExecutor::execute(const QString &sql, const QVariantList &args)
{
    forgetCatalog(sql);
    run(sql, args).finish();
}

int SqlExecutor::userVersion()
{
    const Rows rows = readRows(QStringLiteral("PRAGMA user_version"), {});
    return rows.isEmpty() ? 0 : rows.first().at(0).toInt();
}

void SqlExecutor::setUserVersion(int version)
{
    // PRAGMA takes no bound values; the number is formatted from an int.
    run(QStringLiteral("PRAGMA user_version = ") + QString::number(version), {}).finish();
}

} // namespace quorvel::engine
