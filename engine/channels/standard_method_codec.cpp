#include "engine/channels/standard_method_codec.h"

#include "engine/channels/platform_exception.h"
#include "engine/channels/standard_message_codec.h"

#include <stdexcept>

namespace quorvel::engine {

namespace {

constexpr char kSuccess = 0;
constexpr char kError = 1;

[[noreturn]] void failMethodCodec(const QString &reason)
{
    throw std::invalid_argument(QStringLiteral("StandardMethodCodec: %1").arg(reason).toStdString());
}

void expectEnd(const QByteArray &message, qsizetype position)
{
    if (position != message.size())
        failMethodCodec(QStringLiteral("%1 bytes left over after the message").arg(message.size() - position));
}

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    QByteArray buffer;
    StandardMessageCodec::writeValue(buffer, call.method);
    StandardMessageCodec::writeValue(buffer, call.arguments);
    return buffer;
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray &message)
{
    qsizetype position = 0;
    const QVariant method = StandardMessageCodec::readValue(message, position);
    if (method.typeId() != QMetaType::QString)
        failMethodCodec(QStringLiteral("a method call must start with the method's name"));
    QVariant arguments = StandardMessageCodec::readValue(message, position);
    expectEnd(message, position);
    return MethodCall{method.toString(), std::move(arguments)};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const QVariant &result)
{
    QByteArray buffer(1, kSuccess);
    StandardMessageCodec::writeValue(buffer, result);
    return buffer;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString &code, const QString &message,
                                                    const QVariant &details)
{
    QByteArray buffer(1, kError);
    StandardMessageCodec::writeValue(buffer, code);
    StandardMessageCodec::writeValue(buffer, message.isNull() ? QVariant() : QVariant(message));
    StandardMessageCodec::writeValue(buffer, details);
    return buffer;
}

QVariant StandardMethodCodec::decodeEnvelope(const QByteArray &envelope)
{
    if (envelope.isEmpty())
        failMethodCodec(QStringLiteral("expected an envelope, got nothing"));
    qsizetype position = 1;
    if (envelope.at(0) == kSuccess) {
        QVariant result = StandardMessageCodec::readValue(envelope, position);
        expectEnd(envelope, position);
        return result;
    }
    if (envelope.at(0) != kError)
        failMethodCodec(QStringLiteral("unknown envelope kind %1").arg(int(envelope.at(0))));
    const QVariant code = StandardMessageCodec::readValue(envelope, position);
    const QVariant message = StandardMessageCodec::readValue(envelope, position);
    QVariant details = StandardMessageCodec::readValue(envelope, position);
    expectEnd(envelope, position);
    if (code.typeId() != QMetaType::QString)
        failMethodCodec(QStringLiteral("an error envelope must carry a code"));
    if (message.isValid() && message.typeId() != QMetaType::QString)
        failMethodCodec(QStringLiteral("an error envelope's message must be text or null"));
    throw PlatformException(code.toString(), message.isValid() ? message.toString() : QString(), std::move(details));
}

} // namespace quorvel::engine
