#pragma once

#include "engine/db/open_options.h"

#include <QObject>
#include <QSqlDatabase>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::engine {

class DatabaseError;
class SqlExecutor;
class YieldingReaders;

// Lives on the database's own thread and owns the connection; every job runs here, one at a time.
class DatabaseWorker : public QObject {
    Q_OBJECT
public:
    // How long a statement waits for a lock that another connection holds before it fails.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};

    // `readers` read the same file on connections of their own: they are asked to yield whenever the connection
    // waits for a lock.
    DatabaseWorker(QString path, std::shared_ptr<YieldingReaders> readers);
    ~DatabaseWorker() override;

    void open(const OpenOptions &options);
    void close();
    SqlExecutor &executor();

    // What the connection's busy handler keeps between its calls for one wait.
    struct LockWait {
        std::shared_ptr<YieldingReaders> readers;
        std::chrono::steady_clock::time_point since;
    };

private:
    void runVersioning(const OpenOptions &options);
    // After an open that failed once it had begun to write: the file is read on a connection of its own, so that
    // SQLite applies a journal the failure left, and checked; the error learns whether a journal is left
    // (DatabaseError::journalLeft) and, for a full drive, the room the callbacks want (OpenOptions::roomToFill).
    void settleFailedWrite(DatabaseError &error, const OpenOptions &options);
    void removeUnfilled(bool existed) const;
    void waitForLocksYieldingReaders(const QSqlDatabase &connection);

    QString m_path;
    LockWait m_lockWait;
    QString m_connectionName;
    std::unique_ptr<SqlExecutor> m_executor;
    // The stored version the open found, once read; whether it began to write.
    std::optional<int> m_foundVersion;
    bool m_wrote = false;
};

} // namespace quorvel::engine
