#include "host/channels/tell_application.h"

#include "app/core/detached_task.h"
#include "engine/channels/method_channel.h"

namespace quorvel::host {

namespace {

QCoro::Task<> dropAnswer(QCoro::Task<QVariant> call)
{
    try {
        co_await std::move(call);
    } catch (...) {
    }
}

} // namespace

void tellApplication(const engine::MethodChannel &channel, const QString &method, const QVariant &arguments)
{
    app::runDetached(dropAnswer(channel.invokeMethod(method, arguments)));
}

} // namespace quorvel::host
