#include "app/data/backup/database_file_validator.h"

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

bool passesQuickCheck(const QString &path)
{
    const QString name = QStringLiteral("quorvel-validate-%1").arg(g_connections.fetchAndAddRelaxed(1));
    bool passed = false;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path);
        connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (connection.open()) {
            QSqlQuery query(connection);
            if (query.exec(QStringLiteral("PRAGMA quick_check")) && query.next())
                passed = query.value(0).toString() == QLatin1String("ok") && !query.next();
            query.finish();
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return passed;
}

QCoro::Task<bool> settle(QFuture<bool> future)
{
    co_return co_await future;
}

} // namespace

bool DatabaseFileValidator::validateNow(const QString &path)
{
    return hasHeader(path) && passesQuickCheck(path);
}

QCoro::Task<bool> DatabaseFileValidator::validate(QString path)
{
    return settle(QtConcurrent::run(&DatabaseFileValidator::validateNow, std::move(path)));
}

} // namespace quorvel::app
