#include "engine/db/database_worker.h"

#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"
#include "engine/db/sqlite_reader.h"
#include "engine/db/yielding_readers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace quorvel::engine {

namespace {
std::atomic<int> g_connectionCounter{0};

// SQLite's primary result codes.
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteFull = 13;

// SQLite's busy handler of the connection: each call asks the readers beside it to yield, then sleeps a little
// longer than the last (SQLite's own steps) until the lock comes or the time is up. A reader asked to yield lets go
// within moments, so a write never waits out the time for one of them.
int waitForLock(void *data, int calls)
{
    using namespace std::chrono;
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto *wait = static_cast<DatabaseWorker::LockWait *>(data);
    const steady_clock::time_point now = steady_clock::now();
    if (calls == 0)
        wait->since = now;
    wait->readers->askToYield();
    const milliseconds waited = duration_cast<milliseconds>(now - wait->since);
    if (waited >= DatabaseWorker::kBusyTimeout)
        return 0;
    const int step = kSteps[std::min<int>(calls, std::size(kSteps) - 1)];
    std::this_thread::sleep_for(std::min(milliseconds(step), DatabaseWorker::kBusyTimeout - waited));
    return 1;
}
} // namespace

DatabaseWorker::DatabaseWorker(QString path, std::shared_ptr<YieldingReaders> readers)
    : m_path(std::move(path)), m_lockWait{std::move(readers), {}},
      m_connectionName(QStringLiteral("quorvel-db-%1").arg(++g_connectionCounter))
{
}

DatabaseWorker::~DatabaseWorker()
{
    close();
}

void DatabaseWorker::open(const OpenOptions &options)
{
    const QFileInfo file(m_path);
    const bool existed = file.exists();
    if (!QDir().mkpath(file.absolutePath()))
        throw DatabaseError(QStringLiteral("unable to create the folder of ") + m_path);
    if (file.isDir())
        throw DatabaseError(QStringLiteral("unable to open database file: ") + m_path + QStringLiteral(" is a folder"));

    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        connection.setDatabaseName(m_path);
        if (!connection.open()) {
            const QSqlError error = connection.lastError();
            const QString message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
            const int code = error.nativeErrorCode().toInt();
            close();
            DatabaseError failure(message, code);
            WritePlace::explain(failure, m_path);
            throw failure;
        }
        m_executor = std::make_unique<SqlExecutor>(connection);
    }
    m_foundVersion.reset();
    m_wrote = false;
    try {
        waitForLocksYieldingReaders(m_executor->connection());
        // SQLite opens a file it may not write read-only, without a word.
        if (options.writable && sqlite3_db_readonly(SqliteReader::handleOf(m_executor->connection()), "main") == 1) {
            DatabaseError failure(QStringLiteral("attempt to write a readonly database: ") + m_path, kSqliteReadOnly);
            WritePlace::explain(failure, m_path);
            throw failure;
        }
        if (options.admit)
            options.admit(*m_executor);
        runVersioning(options);
        m_wrote = true;
        if (options.onOpen)
            options.onOpen(*m_executor);
    } catch (DatabaseError &error) {
        close();
        if (existed && m_wrote)
            settleFailedWrite(error, options);
        removeUnfilled(existed);
        throw;
    } catch (const std::exception &failure) {
        close();
        if (existed && m_wrote) {
            DatabaseError settled(QString::fromUtf8(failure.what()));
            settleFailedWrite(settled, options);
            if (settled.journalLeft())
                throw settled;
        }
        removeUnfilled(existed);
        throw;
    }
}

void DatabaseWorker::removeUnfilled(bool existed) const
{
    // A file this open made and could not fill (a full drive) holds nothing: it goes, rather than stay behind as an
    // empty file that the next start would have to judge.
    if (!existed && QFileInfo(m_path).size() == 0 && !QFileInfo::exists(m_path + QStringLiteral("-journal")))
        QFile::remove(m_path);
}

void DatabaseWorker::settleFailedWrite(DatabaseError &error, const OpenOptions &options)
{
    // A write refused on a full drive (or failing to read or write) leaves SQLite's connection unable to roll its
    // transaction back: the file keeps the pages written so far, and the journal beside it is left for the next
    // reader to apply. That reader is a connection of our own, now: reading the file makes SQLite apply the journal
    // and delete it. Then the file is checked: no journal left, and the version the open found.
    const QString name = m_connectionName + QStringLiteral("-settle");
    bool asItWas = false;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(m_path);
        if (connection.open()) {
            try {
                SqlExecutor settled(connection);
                const int version = settled.userVersion();
                asItWas = !m_foundVersion || version == *m_foundVersion;
                const bool full = error.code() != 0 ? error.primaryCode() == kSqliteFull
                                                    : error.message().contains(QLatin1String("disk is full"));
                if (asItWas && full && options.roomToFill) {
                    try {
                        error.setRoomToFill(options.roomToFill(settled));
                    } catch (const std::exception &) {
                        // The room stays unknown; the file is as it was all the same.
                    }
                }
            } catch (const std::exception &) {
                asItWas = false;
            }
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // An empty journal undoes nothing: SQLite passes over it.
    const QFileInfo journal(m_path + QStringLiteral("-journal"));
    error.setJournalLeft(!asItWas || (journal.exists() && journal.size() > 0));
}

void DatabaseWorker::waitForLocksYieldingReaders(const QSqlDatabase &connection)
{
    sqlite3_busy_handler(SqliteReader::handleOf(connection), &waitForLock, &m_lockWait);
}

void DatabaseWorker::runVersioning(const OpenOptions &options)
{
    const int stored = m_executor->userVersion();
    m_foundVersion = stored;
    // A file of a later version keeps its number: written down, that program would upgrade it again.
    if (stored >= options.version)
        return;
    m_executor->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    m_wrote = true;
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
    } catch (const std::exception &error) {
        try {
            m_executor->execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError &) {
            // The failed statement may already have ended the transaction.
        }
        if (stored == 0)
            throw;
        const auto *database = dynamic_cast<const DatabaseError *>(&error);
        throw DatabaseUpgradeError(QStringLiteral("the upgrade from version %1 to %2 failed: %3")
                                       .arg(stored)
                                       .arg(options.version)
                                       .arg(QString::fromUtf8(error.what())),
                                   database ? database->code() : 0);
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
