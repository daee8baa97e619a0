#pragma once

#include <QString>
#include <QVariant>

namespace quorvel::engine {

// One request on a method channel: the method's name and its arguments (any value the message codec carries).
struct MethodCall {
    QString method;
    QVariant arguments;
};

} // namespace quorvel::engine
