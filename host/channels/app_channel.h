#pragma once

#include "engine/channels/method_call.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

// "com.quorvel/app": answers isConfigurator with the mode of this start.
class AppChannel {
public:
    AppChannel(engine::BinaryMessenger &messenger, bool configurator);
    ~AppChannel();

    static QCoro::Task<QVariant> answer(bool configurator, engine::MethodCall call);

private:
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
