#include "host/host_channels.h"

#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"

namespace quorvel::host {

namespace {

QCoro::Task<QVariant> answerApp(bool configurator, engine::MethodCall call)
{
    if (call.method == QLatin1String("isConfigurator"))
        co_return QVariant(configurator);
    throw engine::MethodNotImplementedException();
}

} // namespace

HostChannels::HostChannels(engine::BinaryMessenger &messenger, bool configurator)
    : m_app(std::make_unique<engine::MethodChannel>(QStringLiteral("com.quorvel/app"), messenger))
{
    m_app->setMethodCallHandler([configurator](engine::MethodCall call) { return answerApp(configurator, call); });
}

HostChannels::~HostChannels()
{
    m_app->setMethodCallHandler(nullptr);
}

} // namespace quorvel::host
