#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <utility>

namespace quorvel::app {

// Starts a task that nobody awaits; an exception it ends with is written to the error log as an
// uncaught asynchronous error instead of vanishing.
void runDetached(QCoro::Task<> task);

namespace detail {
template <typename T> QCoro::Task<> withoutResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
} // namespace detail

// The same for a task whose result nobody needs.
template <typename T> void runDetached(QCoro::Task<T> task)
{
    runDetached(detail::withoutResult(std::move(task)));
}

// A task that has nothing to do: what a function giving a task returns when there is no work.
QCoro::Task<> finishedTask();

// Runs the task and waits for it in a local event loop, at most `limit`; true when it ended in time (an exception it
// ends with is logged as runDetached does). Blocking is wrong everywhere but at quit, where the last writes must land
// before the process ends: that is its one use.
bool runAndWaitWithin(QCoro::Task<> task, std::chrono::milliseconds limit);

} // namespace quorvel::app
