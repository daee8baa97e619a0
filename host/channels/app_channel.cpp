#include "host/channels/app_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/app_restart.h"
#include "host/host_log.h"
#include "host/window/popover_window.h"

namespace quorvel::host {

AppChannel::AppChannel(engine::BinaryMessenger &messenger, PopoverWindow &window, ProcessLauncher &processes)
    : m_window(window), m_processes(processes),
      m_channel(std::make_unique<engine::MethodChannel>(engine::channel_names::kApp, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

AppChannel::~AppChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

QCoro::Task<QVariant> AppChannel::answer(const engine::MethodCall &call)
{
    if (call.method == engine::channel_names::kIsConfigurator) {
        HostLog::write(QStringLiteral("[Quorvel][Bootstrap] isConfigurator method called\n"));
        return engine::MethodChannel::answered(m_window.isConfiguratorMode());
    }
    if (call.method == engine::channel_names::kRestartApp) {
        AppRestart::restart(m_window, m_processes);
        return engine::MethodChannel::answered(QVariant());
    }
    if (call.method == engine::channel_names::kCloseApp) {
        m_window.setQuitOnClose(true);
        m_window.destroyWindow();
        return engine::MethodChannel::answered(QVariant());
    }
    throw engine::MethodNotImplementedException();
}

} // namespace quorvel::host
