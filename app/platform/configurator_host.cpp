#include "app/platform/configurator_host.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"

#include <stdexcept>

namespace quorvel::app {

ConfiguratorHost::ConfiguratorHost(engine::BinaryMessenger &messenger) : m_messenger(messenger) {}

QCoro::Task<std::optional<QVariantMap>> ConfiguratorHost::loadProgress()
{
    const engine::MethodChannel channel(engine::channel_names::kConfigurator, m_messenger);
    const QVariant answer = co_await channel.invokeMethod(engine::channel_names::kLoadProgress);
    if (!answer.isValid() || answer.isNull())
        co_return std::nullopt;
    if (answer.typeId() != QMetaType::QVariantMap)
        throw std::invalid_argument("the saved progress is not a map");
    co_return answer.toMap();
}

QCoro::Task<> ConfiguratorHost::saveProgress(QVariantMap progress)
{
    const engine::MethodChannel channel(engine::channel_names::kConfigurator, m_messenger);
    const QVariant arguments(progress);
    co_await channel.invokeMethod(engine::channel_names::kSaveProgress, arguments);
}

QCoro::Task<std::optional<QString>> ConfiguratorHost::pickDirectory()
{
    return pick(engine::channel_names::kPickDirectory);
}

QCoro::Task<std::optional<QString>> ConfiguratorHost::pickLogo()
{
    return pick(engine::channel_names::kPickLogo);
}

QCoro::Task<std::optional<QString>> ConfiguratorHost::pick(QString method)
{
    const engine::MethodChannel channel(engine::channel_names::kConfigurator, m_messenger);
    const QVariant answer = co_await channel.invokeMethod(method);
    if (!answer.isValid() || answer.isNull())
        co_return std::nullopt;
    if (answer.typeId() != QMetaType::QString)
        throw std::invalid_argument("the picked path is not a text");
    co_return answer.toString();
}

QCoro::Task<> ConfiguratorHost::completeSetup(QVariantMap answers)
{
    const engine::MethodChannel channel(engine::channel_names::kConfigurator, m_messenger);
    const QVariant arguments(answers);
    co_await channel.invokeMethod(engine::channel_names::kCompleteSetup, arguments);
}

QCoro::Task<> ConfiguratorHost::restartApp()
{
    const engine::MethodChannel channel(engine::channel_names::kConfigurator, m_messenger);
    co_await channel.invokeMethod(engine::channel_names::kRestartApp);
}

QCoro::Task<> ConfiguratorHost::startDrag()
{
    const engine::MethodChannel channel(engine::channel_names::kWindowDrag, m_messenger);
    co_await channel.invokeMethod(engine::channel_names::kStartDrag);
}

} // namespace quorvel::app
