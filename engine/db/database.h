#pragma once

#include "engine/db/database_error.h"
#include "engine/db/database_worker.h"
#include "engine/db/open_options.h"
#include "engine/db/row.h"
#include "engine/db/sql_executor.h"
#include "engine/db/yielding_readers.h"

#include <QFuture>
#include <QPromise>
#include <QThread>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quorvel::engine {

// An open SQLite file whose statements all run on one worker thread, in the order they were asked
// for, while the caller awaits the result. One instance per file: opening a path that is already
// open (or still opening) gives the same instance. Registry access belongs to the UI thread.
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static QCoro::Task<std::shared_ptr<Database>> open(QString path, OpenOptions options);
    // The folder a database goes to when the caller names no folder of its own.
    static QString defaultFolder();

    QString path() const { return m_path; }
    bool isOpen() const { return !m_closing; }
    // The readers of this file on connections of their own, which give way to this database's writes.
    std::shared_ptr<YieldingReaders> yieldingReaders() const { return m_readers; }

    QCoro::Task<Rows> query(QString table, QueryOptions options = {});
    QCoro::Task<qint64> insert(QString table, Row values, ConflictAlgorithm conflict = ConflictAlgorithm::None);
    QCoro::Task<int> update(QString table, Row values, QString where = {}, QVariantList whereArgs = {});
    QCoro::Task<int> remove(QString table, QString where = {}, QVariantList whereArgs = {});
    QCoro::Task<Rows> rawQuery(QString sql, QVariantList args = {});
    QCoro::Task<qint64> rawInsert(QString sql, QVariantList args = {});
    QCoro::Task<int> rawUpdate(QString sql, QVariantList args = {});
    QCoro::Task<> execute(QString sql, QVariantList args = {});

    // Runs `work` on the worker between BEGIN IMMEDIATE and COMMIT; any exception rolls back and
    // reaches the caller. No other statement of this database runs in between.
    template <typename Work> auto transaction(Work work) -> QCoro::Task<std::invoke_result_t<Work, SqlExecutor &>>
    {
        using R = std::invoke_result_t<Work, SqlExecutor &>;
        return settle(post<R>([work = std::move(work)](DatabaseWorker &worker) mutable -> R {
            SqlExecutor &sql = worker.executor();
            sql.execute(QStringLiteral("BEGIN IMMEDIATE"));
            try {
                if constexpr (std::is_void_v<R>) {
                    work(sql);
                    sql.execute(QStringLiteral("COMMIT"));
                } else {
                    R result = work(sql);
                    sql.execute(QStringLiteral("COMMIT"));
                    return result;
                }
            } catch (...) {
                try {
                    sql.execute(QStringLiteral("ROLLBACK"));
                } catch (const DatabaseError &) {
                }
                throw;
            }
        }));
    }

    // Runs `work` on the worker with the connection, outside any transaction of its own.
    template <typename Work> auto run(Work work) -> QCoro::Task<std::invoke_result_t<Work, SqlExecutor &>>
    {
        using R = std::invoke_result_t<Work, SqlExecutor &>;
        return settle(
            post<R>([work = std::move(work)](DatabaseWorker &worker) mutable -> R { return work(worker.executor()); }));
    }

    // Finishes every statement already asked for, then closes the file and stops the worker. Called after
    // closeLater(), or a second time, it waits for that same close.
    QCoro::Task<> close();
    // The same without waiting: the instance leaves the registry at once, so the next open of the
    // path starts afresh.
    void closeLater();

    // Finishes the statements already asked for, closes the file and stops the thread; blocks until
    // done. Used at the application's end.
    void stopWorker();

private:
    explicit Database(QString path);
    void leaveRegistry();
    // Asks the worker to close the file behind every statement already asked for; only the first call asks.
    QFuture<void> requestClose();

    template <typename R> static QCoro::Task<R> settle(QFuture<R> future)
    {
        if constexpr (std::is_void_v<R>)
            co_await future;
        else
            co_return co_await future;
    }

    template <typename R> QFuture<R> post(std::function<R(DatabaseWorker &)> job)
    {
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        const bool posted = !m_closing && QMetaObject::invokeMethod(
                                              m_worker,
                                              [worker = m_worker, promise, job = std::move(job)]() mutable {
                                                  try {
                                                      if constexpr (std::is_void_v<R>)
                                                          job(*worker);
                                                      else
                                                          promise->addResult(job(*worker));
                                                  } catch (...) {
                                                      promise->setException(std::current_exception());
                                                  }
                                                  promise->finish();
                                              },
                                              Qt::QueuedConnection);
        if (!posted) {
            promise->setException(std::make_exception_ptr(DatabaseError(QStringLiteral("database is closed"))));
            promise->finish();
        }
        return future;
    }

    QString m_path;
    std::shared_ptr<YieldingReaders> m_readers;
    QThread m_thread;
    DatabaseWorker *m_worker;
    std::atomic<bool> m_closing{false};
    std::optional<QFuture<void>> m_closed;
};

} // namespace quorvel::engine
