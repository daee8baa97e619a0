#pragma once

#include "engine/channels/method_call.h"

#include <QByteArray>
#include <QImage>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class RegionCapture;

// The capture plug-in's channel, "com.quorvel/screenshot": method "capture" with {mode: "region"} lets the user drag
// a region of the screens and answers, once the pick ends, {width, height, bytes} (its size in pixels and the
// pixels as a PNG file), or null when the user cancelled. The cursor is never drawn into the picture and every
// display is offered, whatever "includeCursor" and "displayId" say.
//
// Errors: "INVALID_ARGUMENTS" for arguments that are not a map whose "mode" is "region"; "already_active" while a
// pick runs; "capture_failed" when no pick can start or the picture cannot be encoded. Other methods are answered
// as not implemented. Letting go of the channel cancels a pick that still runs, which then answers null.
class ScreenshotChannel {
public:
    ScreenshotChannel(engine::BinaryMessenger &messenger, RegionCapture &capture);
    ~ScreenshotChannel();

    // The picture as the answer carries it.
    static QByteArray encodePng(const QImage &pixels);

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);
    QCoro::Task<QVariant> capture();

    RegionCapture &m_capture;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
