#include "engine/channels/binary_messenger.h"

#include <QCoro/QCoroFuture>
#include <QDebug>

#include <exception>

namespace quorvel::engine {

namespace {

QCoro::Task<std::optional<QByteArray>> awaitReply(QFuture<std::optional<QByteArray>> future)
{
    co_return co_await future;
}

} // namespace

BinaryMessenger::BinaryMessenger(QObject *parent) : QObject(parent) {}

BinaryMessenger &BinaryMessenger::instance()
{
    static BinaryMessenger messenger;
    return messenger;
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

QCoro::Task<std::optional<QByteArray>> BinaryMessenger::send(const QString &channel, const QByteArray &message)
{
    const BinaryReply reply = BinaryReply::create(channel);
    QMetaObject::invokeMethod(
        this, [this, channel, message, reply]() { deliver(channel, message, reply); }, Qt::QueuedConnection);
    // Not a coroutine itself, so nothing here outlives the call but the future.
    return awaitReply(reply.future());
}

void BinaryMessenger::deliver(const QString &channel, const QByteArray &message, const BinaryReply &reply) const
{
    // A copy, so a handler may replace or remove itself while it runs.
    const Handler handler = m_handlers.value(channel);
    if (!handler)
        return; // the reply, dropped undelivered, tells the sender nobody listens
    reply.markDelivered();
    try {
        handler(message, reply);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[BinaryMessenger] the handler of channel" << channel << "failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "[BinaryMessenger] the handler of channel" << channel << "failed";
    }
}

} // namespace quorvel::engine
