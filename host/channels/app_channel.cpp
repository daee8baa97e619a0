#include "host/channels/app_channel.h"

#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/channel_names.h"

namespace quorvel::host {

QCoro::Task<QVariant> AppChannel::answer(bool configurator, engine::MethodCall call)
{
    if (call.method == channel_names::kIsConfigurator)
        co_return QVariant(configurator);
    throw engine::MethodNotImplementedException();
}

AppChannel::AppChannel(engine::BinaryMessenger &messenger, bool configurator)
    : m_channel(std::make_unique<engine::MethodChannel>(channel_names::kApp, messenger))
{
    m_channel->setMethodCallHandler([configurator](engine::MethodCall call) { return answer(configurator, call); });
}

AppChannel::~AppChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

} // namespace quorvel::host
