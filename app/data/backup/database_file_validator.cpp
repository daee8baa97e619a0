#include "app/data/backup/database_file_validator.h"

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

bool passesQuickCheck(QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    bool passed = false;
    if (query.exec(QStringLiteral("PRAGMA quick_check")) && query.next())
        passed = query.value(0).toString() == QLatin1String("ok") && !query.next();
    query.finish();
    return passed;
}

DatabaseSchema::Layout layoutOn(const QSqlDatabase &connection)
{
    engine::SqlExecutor sql(connection);
    return DatabaseSchema::layoutOf(sql);
}

// Absent when the file does not open or fails the check; otherwise its layout when `withLayout`, else `ours`.
std::optional<DatabaseSchema::Layout> inspect(const QString &path, bool withLayout)
{
    if (!hasHeader(path))
        return std::nullopt;
    const QString name = QStringLiteral("quorvel-validate-%1").arg(g_connections.fetchAndAddRelaxed(1));
    std::optional<DatabaseSchema::Layout> found;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path);
        connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (connection.open()) {
            if (passesQuickCheck(connection)) {
                try {
                    found = withLayout ? layoutOn(connection) : DatabaseSchema::Layout::ours;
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
    return inspect(path, true);
}

QCoro::Task<std::optional<DatabaseSchema::Layout>> DatabaseFileValidator::layout(QString path)
{
    return settle(QtConcurrent::run(&DatabaseFileValidator::layoutNow, std::move(path)));
}

} // namespace quorvel::app
