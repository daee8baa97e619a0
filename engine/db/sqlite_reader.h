#pragma once

#include "engine/db/row.h"

#include <QHash>
#include <QSqlDatabase>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::engine {

// Reads the rows of statements straight from the SQLite connection under a QSqlDatabase, without the copy of
// every value Qt's driver keeps for each row. It binds and types values as that driver does (a null QString,
// QByteArray or invalid date binds NULL, a QDateTime its ISO text with milliseconds; INTEGER reads as a 64-bit
// int, REAL as a double, TEXT as a QString, BLOB as a QByteArray, NULL as an invalid QVariant), and names the
// columns as it does (without double quotes). Statements are prepared once and kept. On the connection's thread
// only; it must be gone before the connection closes.
class SqliteReader {
public:
    explicit SqliteReader(const QSqlDatabase &connection);
    ~SqliteReader();
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    // Runs `sql` with `args` and hands each row to `visit` until it answers false; throws DatabaseError with
    // SQLite's message when the statement cannot be prepared, bound or run, and when the connection is not an open
    // SQLite one.
    void forEach(const QString &sql, const QVariantList &args, const std::function<bool(Row &&)> &visit);

    // Finalizes every kept statement (after a change of the schema, or before the connection closes).
    void clear();

    // The SQLite connection under a QSqlDatabase; throws DatabaseError when it is not an open SQLite one.
    static sqlite3 *handleOf(const QSqlDatabase &connection);
    // The system's error number behind the connection's last error; 0 when none, or when it is not a SQLite one.
    static int systemErrorOf(const QSqlDatabase &connection);

private:
    sqlite3 *handle();
    sqlite3_stmt *statement(const QString &sql);
    [[noreturn]] void fail() const;

    QSqlDatabase m_connection;
    sqlite3 *m_handle = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};

} // namespace quorvel::engine
