#include "app/core/detached_task.h"

#include "app/core/error_only_logger.h"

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

void runDetached(QCoro::Task<> task)
{
    guarded(std::move(task));
}

} // namespace quorvel::app
