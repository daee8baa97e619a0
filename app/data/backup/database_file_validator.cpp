#include "app/data/backup/database_file_validator.h"

#include "app/data/backup/durable_files.h"
#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

const QByteArray kHeader("SQLite format 3\0", 16);
QAtomicInt g_connections;

bool hasHeader(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kHeader.size()) == kHeader;
}

quint32 bigEndian(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool passesQuickCheck(QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    bool passed = false;
    if (query.exec(QStringLiteral("PRAGMA quick_check")) && query.next())
        passed = query.value(0).toString() == QLatin1String("ok") && !query.next();
    query.finish();
    return passed;
}

DatabaseFileValidator::Contents contentsOn(const QSqlDatabase &connection)
{
    engine::SqlExecutor sql(connection);
    DatabaseFileValidator::Contents contents;
    contents.layout = DatabaseSchema::layoutOf(sql);
    contents.version = sql.userVersion();
    return contents;
}

// Absent when the file does not open or fails the check; otherwise what it holds when `withContents`, else a
// default.
std::optional<DatabaseFileValidator::Contents> inspect(const QString &path, bool withContents)
{
    if (!hasHeader(path))
        return std::nullopt;
    const QString name = QStringLiteral("quorvel-validate-%1").arg(g_connections.fetchAndAddRelaxed(1));
    std::optional<DatabaseFileValidator::Contents> found;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path);
        connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (connection.open()) {
            if (passesQuickCheck(connection)) {
                try {
                    found = withContents ? contentsOn(connection) : DatabaseFileValidator::Contents{};
                } catch (const engine::DatabaseError &error) {
                    qWarning("[DatabaseHelper] The tables of %s cannot be read: %s", qUtf8Printable(path),
                             error.what());
                }
            }
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

template <typename T> QCoro::Task<T> settle(QFuture<T> future)
{
    co_return co_await future;
}

} // namespace

bool DatabaseFileValidator::validateNow(const QString &path)
{
    return inspect(path, false).has_value();
}

QCoro::Task<bool> DatabaseFileValidator::validate(QString path)
{
    return settle(QtConcurrent::run(&DatabaseFileValidator::validateNow, std::move(path)));
}

std::optional<DatabaseSchema::Layout> DatabaseFileValidator::layoutNow(const QString &path)
{
    const std::optional<Contents> found = contentsNow(path);
    if (!found)
        return std::nullopt;
    return found->layout;
}

QCoro::Task<std::optional<DatabaseSchema::Layout>> DatabaseFileValidator::layout(QString path)
{
    return settle(QtConcurrent::run(&DatabaseFileValidator::layoutNow, std::move(path)));
}

void DatabaseFileValidator::checkLightly(const QString &path, engine::SqlExecutor &sql)
{
    if (!hasHeader(path) || !holdsEveryPage(path) || !tableEndsRead(sql))
        throw engine::DatabaseError(QStringLiteral("not a readable database"));
    if (DatabaseSchema::layoutOf(sql) == DatabaseSchema::Layout::foreign)
        throw engine::DatabaseError(QStringLiteral("it holds the tables of another program"));
}

std::optional<DatabaseFileValidator::Contents> DatabaseFileValidator::contentsNow(const QString &path)
{
    return inspect(path, true);
}

QCoro::Task<std::optional<DatabaseFileValidator::Contents>> DatabaseFileValidator::contents(QString path)
{
    return settle(QtConcurrent::run(&DatabaseFileValidator::contentsNow, std::move(path)));
}

bool DatabaseFileValidator::holdsEveryPage(const QString &path)
{
    for (const QString &companion : DurableFiles::companions(path)) {
        // A journal left by an interrupted write puts the file right when it opens; until then its length says
        // nothing.
        if (QFileInfo::exists(companion))
            return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    const quint32 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countKept = pages != 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    return !countKept || file.size() >= qint64(pageSize) * pages;
}

bool DatabaseFileValidator::tableEndsRead(engine::SqlExecutor &sql)
{
    try {
        readTableEnds(sql);
        return true;
    } catch (const engine::DatabaseError &error) {
        qWarning("[DatabaseHelper] A table of the database does not read: %s", error.what());
        return false;
    }
}

void DatabaseFileValidator::readTableEnds(engine::SqlExecutor &sql)
{
    const engine::Rows tables = sql.rawQuery(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    for (const engine::Row &table : tables) {
        // The name comes from the file: quoted as a name, it cannot change the statement.
        const QString name = quotedName(table.value(QStringLiteral("name")).toString());
        sql.rawQuery(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(name));
        try {
            sql.rawQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(name));
        } catch (const engine::DatabaseError &error) {
            // A table without row ids has no such order; its first row was read.
            if (!error.message().contains(QLatin1String("no such column")))
                throw;
        }
    }
}

} // namespace quorvel::app
