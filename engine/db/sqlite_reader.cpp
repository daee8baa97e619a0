#include "engine/db/sqlite_reader.h"

#include "engine/db/database_error.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QUuid>

#include <sqlite3.h>

namespace quorvel::engine {

namespace {

constexpr int kMaxKeptStatements = 128;

// What Qt's driver binds as NULL: no value, or a null string, byte array, date, time or id.
bool bindsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(value.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate *>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(value.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(value.constData())->isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (bindsNull(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime:
        return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        return bindText(statement, index, value.toString());
    }
}

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const void *bytes = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char *>(bytes), sqlite3_column_bytes(statement, column)));
    }
    default: {
        const void *text = sqlite3_column_text16(statement, column);
        return QVariant(QString(static_cast<const QChar *>(text),
                                sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar))));
    }
    }
}

// The SQLite connection under a QSqlDatabase; none when it is not an open SQLite one.
sqlite3 *sqliteOf(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

SqliteReader::SqliteReader(const QSqlDatabase &connection) : m_connection(connection) {}

sqlite3 *SqliteReader::handle()
{
    if (!m_handle)
        m_handle = handleOf(m_connection);
    return m_handle;
}

sqlite3 *SqliteReader::handleOf(const QSqlDatabase &connection)
{
    sqlite3 *sqlite = sqliteOf(connection);
    if (!sqlite)
        throw DatabaseError(QStringLiteral("not an open SQLite connection"));
    return sqlite;
}

int SqliteReader::systemErrorOf(const QSqlDatabase &connection)
{
    sqlite3 *sqlite = sqliteOf(connection);
    return sqlite ? sqlite3_system_errno(sqlite) : 0;
}

SqliteReader::~SqliteReader()
{
    clear();
}

void SqliteReader::clear()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
}

void SqliteReader::fail() const
{
    DatabaseError error(QString::fromUtf8(sqlite3_errmsg(m_handle)), sqlite3_extended_errcode(m_handle));
    error.setSystemError(sqlite3_system_errno(m_handle));
    WritePlace::explain(error, m_connection.databaseName());
    throw error;
}

sqlite3_stmt *SqliteReader::statement(const QString &sql)
{
    if (sqlite3_stmt *kept = m_statements.value(sql))
        return kept;
    if (m_statements.size() >= kMaxKeptStatements)
        clear();
    sqlite3_stmt *prepared = nullptr;
    const void *rest = nullptr;
    if (sqlite3_prepare16_v3(handle(), sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT,
                             &prepared, &rest) != SQLITE_OK)
        fail();
    const qsizetype used = (static_cast<const QChar *>(rest) - sql.constData());
    if (!QStringView(sql).mid(used).trimmed().isEmpty()) {
        sqlite3_finalize(prepared);
        throw DatabaseError(QStringLiteral("Unable to execute multiple statements at a time"));
    }
    if (!prepared) // only white space or a comment
        throw DatabaseError(QStringLiteral("No query"));
    m_statements.insert(sql, prepared);
    return prepared;
}

void SqliteReader::forEach(const QString &sql, const QVariantList &args, const std::function<bool(Row &&)> &visit)
{
    sqlite3_stmt *prepared = statement(sql);
    // Reset however the walk ends: a statement left stepping would hold its read open.
    const auto reset = qScopeGuard([prepared] {
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
    });
    if (args.size() != sqlite3_bind_parameter_count(prepared))
        throw DatabaseError(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < args.size(); ++i) {
        if (bind(prepared, i + 1, args.at(i)) != SQLITE_OK)
            fail();
    }
    QStringList names;
    QList<int> columns;
    for (;;) {
        const int stepped = sqlite3_step(prepared);
        if (stepped == SQLITE_DONE)
            return;
        if (stepped != SQLITE_ROW)
            fail();
        if (columns.isEmpty()) {
            // The names once per run (after the first step, so a statement prepared again for a changed schema
            // names its new columns), shared by every row; a name given twice keeps its last column.
            for (int i = sqlite3_column_count(prepared) - 1; i >= 0; --i) {
                const QString name =
                    QString(static_cast<const QChar *>(sqlite3_column_name16(prepared, i))).remove(QLatin1Char('"'));
                if (!names.contains(name)) {
                    names.prepend(name);
                    columns.prepend(i);
                }
            }
        }
        QVariantList values;
        values.reserve(columns.size());
        for (const int column : std::as_const(columns))
            values.append(columnValue(prepared, column));
        if (!visit(Row(names, std::move(values))))
            return;
    }
}

} // namespace quorvel::engine
