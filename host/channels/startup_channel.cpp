#include "host/channels/startup_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/os/desktop_entry.h"
#include "host/os/launch_at_login.h"
#include "host/os/process_launcher.h"

namespace quorvel::host {

StartupChannel::StartupChannel(engine::BinaryMessenger &messenger, LaunchAtLogin &launchAtLogin,
                               ProcessLauncher &processes)
    : m_launchAtLogin(launchAtLogin), m_processes(processes),
      m_channel(std::make_unique<engine::MethodChannel>(engine::channel_names::kStartup, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

StartupChannel::~StartupChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

bool StartupChannel::isLaunchAtLoginEnabled() const
{
    const std::optional<QString> command = m_launchAtLogin.command();
    if (!command || command->isEmpty())
        return false;
    const QString program = m_processes.programPath();
    if (program.isEmpty())
        return true;
    const QString wanted = program.toLower();
    // The command as written, or its arguments once the quoting is taken off (a path with a quote
    // or a dollar sign in it is written escaped).
    return command->toLower().contains(wanted) ||
           DesktopEntry::splitExec(*command).join(QLatin1Char(' ')).toLower().contains(wanted);
}

bool StartupChannel::setLaunchAtLoginEnabled(bool enabled)
{
    if (!enabled)
        return m_launchAtLogin.remove();
    const QString program = m_processes.programPath();
    if (program.isEmpty())
        return false;
    return m_launchAtLogin.setCommand(DesktopEntry::quoteExecArgument(program));
}

QCoro::Task<QVariant> StartupChannel::answer(const engine::MethodCall &call)
{
    if (call.method == engine::channel_names::kIsLaunchAtLoginEnabled)
        return engine::MethodChannel::answered(isLaunchAtLoginEnabled());
    if (call.method == engine::channel_names::kSetLaunchAtLoginEnabled) {
        if (call.arguments.typeId() != QMetaType::QVariantMap)
            throw engine::PlatformException(kInvalidArguments, kMissingArguments);
        const QVariant enabled = call.arguments.toMap().value(engine::channel_names::kEnabledArgument);
        if (enabled.typeId() != QMetaType::Bool)
            throw engine::PlatformException(kInvalidArguments, kMissingEnabled);
        return engine::MethodChannel::answered(setLaunchAtLoginEnabled(enabled.toBool()));
    }
    throw engine::MethodNotImplementedException();
}

} // namespace quorvel::host
