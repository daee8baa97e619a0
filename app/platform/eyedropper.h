#pragma once

#include "engine/channels/binary_messenger.h"

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// The host's screen eyedropper: one sampling session, in which the user clicks any pixel of the screens (or cancels
// with Escape or a right click).
class Eyedropper {
public:
    // The host's answer as it stands ("#RRGGBB"), or none when cancelled or when the host refused the session (one
    // already runs, no window). Any other failure, a host without the channel included, reaches the caller.
    static QCoro::Task<std::optional<QString>>
    start(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
};

// A colour picked from the screen through the eyedropper, for the screens that let the user take one.
class SystemColorPicker {
public:
    // The picked colour, opaque; none when nothing was picked or the answer is not "#" and three hexadecimal pairs.
    static QCoro::Task<std::optional<QColor>>
    pickColor(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
    // The colour an answer names: exactly seven characters, "#" and red, green and blue as two hexadecimal digits
    // each, in either case.
    static std::optional<QColor> colorFromAnswer(const std::optional<QString> &answer);
};

} // namespace quorvel::app
