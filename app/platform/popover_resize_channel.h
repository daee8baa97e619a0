#pragma once

#include "engine/channels/binary_messenger.h"

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The panel's height, animated by the host: down to the timer bar alone, or back to the full panel. Without a host,
// or with one that fails, the window keeps its size.
class PopoverResizeChannel {
public:
    explicit PopoverResizeChannel(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // Neither throws.
    QCoro::Task<> resizePopoverToTimerHeight();
    QCoro::Task<> resetPopoverSize();

private:
    QCoro::Task<> call(QString method);

    engine::BinaryMessenger &m_messenger;
};

} // namespace quorvel::app
