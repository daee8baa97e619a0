#include "app/platform/popover_resize_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"

#include <QDebug>

namespace quorvel::app {

PopoverResizeChannel::PopoverResizeChannel(engine::BinaryMessenger &messenger) : m_messenger(messenger) {}

QCoro::Task<> PopoverResizeChannel::resizePopoverToTimerHeight()
{
    return call(engine::channel_names::kResizePopoverToTimerHeight);
}

QCoro::Task<> PopoverResizeChannel::resetPopoverSize()
{
    return call(engine::channel_names::kResetPopoverSize);
}

QCoro::Task<> PopoverResizeChannel::call(QString method)
{
    const QVariant noArguments;
    try {
        const engine::MethodChannel resize(engine::channel_names::kResize, m_messenger);
        co_await resize.invokeMethod(method, noArguments);
    } catch (const std::exception &error) {
        // No host, or one that failed: the window keeps its size.
        qDebug().noquote()
            << QStringLiteral("[PopoverResize] %1 was not answered: %2").arg(method, QString::fromUtf8(error.what()));
    }
}

} // namespace quorvel::app
