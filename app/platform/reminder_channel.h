#pragma once

#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The host's deadline reminders. A host that keeps none serves no handler on this channel, which is no error.
class ReminderChannel {
public:
    explicit ReminderChannel(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // Asks the host to remove the order's reminder; a host error reaches the caller.
    QCoro::Task<> removeReminder(qint64 orderId);

private:
    engine::MethodChannel m_channel;
};

} // namespace quorvel::app
