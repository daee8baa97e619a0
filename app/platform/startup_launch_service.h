#pragma once

#include "engine/channels/binary_messenger.h"

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// Launch at login, as the host keeps it. Never raises: without a host, or when the host fails, launch at login
// reads as off and cannot be changed.
class StartupLaunchService {
public:
    // The host's answer; false when it has none or fails.
    static QCoro::Task<bool>
    isLaunchAtLoginEnabled(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // True when the host made the change; false when it refused, failed or is missing.
    static QCoro::Task<bool> setLaunchAtLogin(bool enabled,
                                              engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
};

} // namespace quorvel::app
