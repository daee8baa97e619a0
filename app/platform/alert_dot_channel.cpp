#include "app/platform/alert_dot_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"

namespace quorvel::app {

namespace {
QVariantMap alertDotArguments(bool active)
{
    QVariantMap arguments;
    arguments.insert(engine::channel_names::kActiveArgument, active);
    return arguments;
}
} // namespace

AlertDotChannel::AlertDotChannel(engine::BinaryMessenger &messenger) : m_messenger(messenger) {}

QCoro::Task<> AlertDotChannel::setAlertDot(bool active)
{
    const QVariantMap arguments = alertDotArguments(active);
    try {
        const engine::MethodChannel menubar(engine::channel_names::kMenubar, m_messenger);
        co_await menubar.invokeMethod(engine::channel_names::kSetAlertDot, arguments);
    } catch (const std::exception &) {
        // No host, or one that failed: the dot stays as it was.
    }
}

} // namespace quorvel::app
