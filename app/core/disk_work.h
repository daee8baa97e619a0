#pragma once

#include <QFuture>
#include <QFutureWatcher>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QThreadPool;

namespace quorvel::app {

// Work on a drive that may hang (an unplugged network share, a sleeping disk) runs on threads of its own, so a
// hang holds up only that work, never the application's shared pool. The pool is never destroyed, so work that
// hangs for good cannot hold up quitting either.
QThreadPool *diskWorkPool();

// The work's result, or nothing when it did not end within the limit (the work itself goes on).
template <typename T> QCoro::Task<std::optional<T>> awaitWithin(QFuture<T> work, std::chrono::milliseconds limit)
{
    QFutureWatcher<T> watcher;
    watcher.setFuture(work);
    if (!work.isFinished()) {
        const auto finished =
            co_await qCoro(static_cast<QFutureWatcherBase *>(&watcher), &QFutureWatcherBase::finished, limit);
        if (!finished.has_value() && !work.isFinished())
            co_return std::nullopt;
    }
    co_return work.result();
}

} // namespace quorvel::app
