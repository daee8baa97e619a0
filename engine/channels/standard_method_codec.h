#pragma once

#include "engine/channels/method_call.h"

#include <QByteArray>
#include <QVariant>

namespace quorvel::engine {

// Method calls and their answers, built from StandardMessageCodec values.
//
//   call             the method name as a string value, then the arguments as one value
//   success envelope byte 0, then the result as one value
//   error envelope   byte 1, then the code (string), the message (string, or null when absent) and the details
//
// An empty answer is not an envelope: it means the method is not implemented, and the channel deals with it
// before it decodes anything. Malformed input throws std::invalid_argument.
class StandardMethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static MethodCall decodeMethodCall(const QByteArray &message);

    static QByteArray encodeSuccessEnvelope(const QVariant &result);
    // A null message is sent as null; an empty one as an empty string.
    static QByteArray encodeErrorEnvelope(const QString &code, const QString &message = {},
                                          const QVariant &details = {});
    // Returns the result of a success envelope; throws PlatformException for an error envelope.
    static QVariant decodeEnvelope(const QByteArray &envelope);
};

} // namespace quorvel::engine
