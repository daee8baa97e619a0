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
class ProcessLauncher;

// "com.quorvel/app": the mode of this start, restarting the program and closing it.
class AppChannel {
public:
    AppChannel(engine::BinaryMessenger &messenger, PopoverWindow &window, ProcessLauncher &processes);
    ~AppChannel();

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);

    PopoverWindow &m_window;
    ProcessLauncher &m_processes;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
