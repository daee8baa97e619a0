#include "engine/channels/method_channel.h"

#include "engine/channels/platform_exception.h"
#include "engine/channels/standard_method_codec.h"

#include <QDebug>

#include <exception>

namespace quorvel::engine {

namespace {

const QString kErrorCode = QStringLiteral("error");
// The key of the application's handler on a channel that carries calls both ways; the host's is the plain name.
const QString kApplicationEnd = QStringLiteral("#application");

QString notFound(const QString &method, const QString &channel, const QString &why)
{
    return QStringLiteral("No implementation found for method %1 on channel %2: %3").arg(method, channel, why);
}

// Everything is taken by value: the coroutine may outlive the channel object that started it.
QCoro::Task<QVariant> invoke(BinaryMessenger *messenger, QString key, QString channel, QString method,
                             QVariant arguments)
{
    const QByteArray message = StandardMethodCodec::encodeMethodCall(MethodCall{method, arguments});
    const std::optional<QByteArray> reply = co_await messenger->send(key, message);
    if (!reply)
        throw MissingPluginException(notFound(method, channel, QStringLiteral("no handler is registered")));
    if (reply->isEmpty())
        throw MethodNotImplementedException(notFound(method, channel, QStringLiteral("the handler does not know it")));
    co_return StandardMethodCodec::decodeEnvelope(*reply);
}

QByteArray errorEnvelope(const QString &code, const QString &message, const QVariant &details)
{
    try {
        return StandardMethodCodec::encodeErrorEnvelope(code, message, details);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[MethodChannel] error details dropped:" << error.what();
        return StandardMethodCodec::encodeErrorEnvelope(code, message);
    }
}

QCoro::Task<> answer(MethodChannel::MethodCallHandler handler, QByteArray message, BinaryReply reply)
{
    QByteArray envelope;
    try {
        const MethodCall call = StandardMethodCodec::decodeMethodCall(message);
        const QVariant result = co_await handler(call);
        envelope = StandardMethodCodec::encodeSuccessEnvelope(result);
    } catch (const MissingPluginException &) {
        envelope.clear(); // an empty reply: the method is not implemented
    } catch (const PlatformException &error) {
        envelope = errorEnvelope(error.code(), error.message(), error.details());
    } catch (const std::exception &error) {
        envelope = errorEnvelope(kErrorCode, QString::fromUtf8(error.what()), QVariant());
    } catch (...) {
        envelope = errorEnvelope(kErrorCode, QStringLiteral("unknown failure"), QVariant());
    }
    reply(envelope);
}

} // namespace

MethodChannel::MethodChannel(QString name, BinaryMessenger &messenger, End end)
    : m_name(std::move(name)), m_messenger(&messenger), m_end(end)
{
}

QString MethodChannel::handlerKey() const
{
    return m_end == End::application ? m_name + kApplicationEnd : m_name;
}

QString MethodChannel::targetKey() const
{
    return m_end == End::host ? m_name + kApplicationEnd : m_name;
}

QCoro::Task<QVariant> MethodChannel::answered(QVariant result)
{
    co_return result;
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(const QString &method, const QVariant &arguments) const
{
    return invoke(m_messenger, targetKey(), m_name, method, arguments);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!handler) {
        m_messenger->setMessageHandler(handlerKey(), nullptr);
        return;
    }
    m_messenger->setMessageHandler(handlerKey(),
                                   [handler = std::move(handler)](const QByteArray &message, BinaryReply reply) {
                                       // The task runs on by itself and answers through the reply.
                                       answer(handler, message, std::move(reply));
                                   });
}

} // namespace quorvel::engine
