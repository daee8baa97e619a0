#include "host/channels/menubar_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/window/popover_window.h"

namespace quorvel::host {

MenubarChannel::MenubarChannel(engine::BinaryMessenger &messenger, PopoverWindow &window)
    : m_window(window), m_channel(std::make_unique<engine::MethodChannel>(engine::channel_names::kMenubar, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

MenubarChannel::~MenubarChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

bool MenubarChannel::activeArgument(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant active = arguments.toMap().value(engine::channel_names::kActiveArgument);
    return active.typeId() == QMetaType::Bool && active.toBool();
}

QCoro::Task<QVariant> MenubarChannel::answer(const engine::MethodCall &call)
{
    if (call.method != engine::channel_names::kSetAlertDot)
        throw engine::MethodNotImplementedException();
    m_window.setAlertDot(activeArgument(call.arguments));
    return engine::MethodChannel::answered();
}

} // namespace quorvel::host
