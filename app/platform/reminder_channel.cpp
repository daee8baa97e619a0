#include "app/platform/reminder_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/platform_exception.h"

namespace quorvel::app {

namespace {
QVariant reminderArguments(qint64 orderId)
{
    return QVariantMap{{engine::channel_names::kOrderIdArgument, orderId}};
}
} // namespace

ReminderChannel::ReminderChannel(engine::BinaryMessenger &messenger)
    : m_channel(engine::channel_names::kReminders, messenger)
{
}

QCoro::Task<> ReminderChannel::removeReminder(qint64 orderId)
{
    const QVariant arguments = reminderArguments(orderId);
    try {
        co_await m_channel.invokeMethod(engine::channel_names::kRemoveReminder, arguments);
    } catch (const engine::MissingPluginException &) {
        // A host that keeps no reminders serves no handler on this channel.
    }
}

} // namespace quorvel::app
