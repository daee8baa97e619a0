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

class PopoverWindow;

// "com.quorvel/menubar": the tray icon's alert dot. Arguments that do not say {active: true} turn it
// off; it never answers with an error.
class MenubarChannel {
public:
    MenubarChannel(engine::BinaryMessenger &messenger, PopoverWindow &window);
    ~MenubarChannel();

    static bool activeArgument(const QVariant &arguments);

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);

    PopoverWindow &m_window;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
