#pragma once

#include "engine/channels/binary_messenger.h"

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The tray icon's alert dot, drawn by the host. Without a host, or with one that fails, the dot stays as it was.
class AlertDotChannel {
public:
    explicit AlertDotChannel(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // Never throws.
    QCoro::Task<> setAlertDot(bool active);

private:
    engine::BinaryMessenger &m_messenger;
};

} // namespace quorvel::app
