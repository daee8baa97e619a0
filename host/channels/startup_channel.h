#pragma once

#include "engine/channels/method_call.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class LaunchAtLogin;
class ProcessLauncher;

// "com.quorvel/startup": whether the desktop starts this program when the user signs in, and
// switching it.
class StartupChannel {
public:
    static inline const QString kInvalidArguments = QStringLiteral("INVALID_ARGUMENTS");
    static inline const QString kMissingArguments = QStringLiteral("Missing arguments");
    static inline const QString kMissingEnabled = QStringLiteral("Missing 'enabled' boolean");

    StartupChannel(engine::BinaryMessenger &messenger, LaunchAtLogin &launchAtLogin, ProcessLauncher &processes);
    ~StartupChannel();

    // On when the stored command names this program, whatever its quotes, arguments or letter case.
    bool isLaunchAtLoginEnabled() const;
    // On: stores the program's quoted path; off: removes the entry. True when that is now so.
    bool setLaunchAtLoginEnabled(bool enabled);

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);

    LaunchAtLogin &m_launchAtLogin;
    ProcessLauncher &m_processes;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
