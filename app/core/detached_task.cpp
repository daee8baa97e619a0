#include "app/core/detached_task.h"

#include "app/core/error_only_logger.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quorvel::app {

namespace {
QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorOnlyLogger::instance().logAsyncError(std::current_exception());
    }
}
} // namespace

QCoro::Task<> finishedTask()
{
    co_return;
}

void runDetached(QCoro::Task<> task)
{
    guarded(std::move(task));
}

bool runAndWaitWithin(QCoro::Task<> task, std::chrono::milliseconds limit)
{
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    [](QCoro::Task<> task, std::shared_ptr<bool> done, QPointer<QEventLoop> waiting) -> QCoro::Task<> {
        co_await guarded(std::move(task));
        *done = true;
        if (waiting)
            waiting->quit();
    }(std::move(task), done, waiting);
    if (!*done) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *done;
}

} // namespace quorvel::app
