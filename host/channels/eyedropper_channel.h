#pragma once

#include "engine/channels/method_call.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class ScreenEyedropper;

// The eyedropper's channel, "eyedropper": method "start" lets the user take the colour of a pixel of the screens and
// answers, once the pick ends, "#RRGGBB" (upper-case hexadecimal) for a left click, or null when the user cancelled
// (Escape, right click) or the pick could not hold the input.
//
// Errors: "already_active" while a pick runs (the running pick goes on); "no_window" when the pick has no window to
// run in. Other methods are answered as not implemented. Every step goes to the host log. Letting go of the channel
// cancels a pick that still runs, which then answers null.
class EyedropperChannel {
public:
    EyedropperChannel(engine::BinaryMessenger &messenger, ScreenEyedropper &eyedropper);
    ~EyedropperChannel();

    // The answer for a picked colour: "#" and red, green and blue as two upper-case hexadecimal digits each.
    static QString colorText(const QColor &color);

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);

    ScreenEyedropper &m_eyedropper;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
