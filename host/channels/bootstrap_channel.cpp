#include "host/channels/bootstrap_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/answer_map.h"

namespace quorvel::host {

BootstrapChannel::BootstrapChannel(engine::BinaryMessenger &messenger, RegistryStore &registry)
    : m_registry(registry),
      m_channel(std::make_unique<engine::MethodChannel>(engine::channel_names::kBootstrap, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

BootstrapChannel::~BootstrapChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

QCoro::Task<QVariant> BootstrapChannel::answer(const engine::MethodCall &call)
{
    if (call.method == engine::channel_names::kGetBootstrapData) {
        const QVariantMap answers = AnswerMap::read(m_registry, AnswerMap::bootstrap());
        return engine::MethodChannel::answered(answers.isEmpty() ? QVariant() : QVariant(answers));
    }
    if (call.method == engine::channel_names::kClearBootstrapData) {
        AnswerMap::remove(m_registry, AnswerMap::bootstrap());
        return engine::MethodChannel::answered(QVariant());
    }
    throw engine::MethodNotImplementedException();
}

} // namespace quorvel::host
