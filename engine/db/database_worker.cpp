#include "engine/db/database_worker.h"

#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>

namespace quorvel::engine {

namespace {
std::atomic<int> g_connectionCounter{0};
}

DatabaseWorker::DatabaseWorker(QString path)
    : m_path(std::move(path)), m_connectionName(QStringLiteral("quorvel-db-%1").arg(++g_connectionCounter))
{
}

DatabaseWorker::~DatabaseWorker()
{
    close();
}

void DatabaseWorker::open(const OpenOptions &options)
{
    const QFileInfo file(m_path);
    if (!QDir().mkpath(file.absolutePath()))
        throw DatabaseError(QStringLiteral("unable to create the folder of ") + m_path);
    if (file.isDir())
        throw DatabaseError(QStringLiteral("unable to open database file: ") + m_path + QStringLiteral(" is a folder"));

    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        connection.setDatabaseName(m_path);
        connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!connection.open()) {
            const QString message = connection.lastError().databaseText().isEmpty()
                                        ? connection.lastError().text()
                                        : connection.lastError().databaseText();
            close();
            throw DatabaseError(message);
        }
        m_executor = std::make_unique<SqlExecutor>(connection);
    }
    try {
        if (options.admit)
            options.admit(*m_executor);
        runVersioning(options);
        if (options.onOpen)
            options.onOpen(*m_executor);
    } catch (...) {
        close();
        throw;
    }
}

void DatabaseWorker::runVersioning(const OpenOptions &options)
{
    const int stored = m_executor->userVersion();
    if (stored == options.version)
        return;
    m_executor->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        if (stored == 0) {
            if (options.onCreate)
                options.onCreate(*m_executor, options.version);
        } else if (stored < options.version) {
            if (options.onUpgrade)
                options.onUpgrade(*m_executor, stored, options.version);
        }
        m_executor->setUserVersion(options.version);
        m_executor->execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            m_executor->execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError &) {
            // The failed statement may already have ended the transaction.
        }
        throw;
    }
}

void DatabaseWorker::close()
{
    m_executor.reset();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

SqlExecutor &DatabaseWorker::executor()
{
    if (!m_executor)
        throw DatabaseError(QStringLiteral("database is closed"));
    return *m_executor;
}

} // namespace quorvel::engine
