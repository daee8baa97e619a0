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

class RegistryStore;

// "com.quorvel/bootstrap", served in normal mode only: the configurator's final answers for the
// application's one-time import, and their removal once imported. ConfigComplete stays.
class BootstrapChannel {
public:
    BootstrapChannel(engine::BinaryMessenger &messenger, RegistryStore &registry);
    ~BootstrapChannel();

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);

    RegistryStore &m_registry;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
