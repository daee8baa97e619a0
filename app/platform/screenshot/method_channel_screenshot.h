#pragma once

#include "app/platform/screenshot/screenshot_platform.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"

namespace quorvel::app {

// Captures through the host's capture plug-in: method "capture" on its channel with the request's map. A null
// answer is no capture; a map is read by CapturedData::fromMap. An error of the plug-in becomes a
// ScreenshotException; every other failure (no handler, a malformed answer) is passed on as it is.
class MethodChannelScreenshot : public ScreenshotPlatform {
public:
    explicit MethodChannelScreenshot(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    QCoro::Task<std::optional<CapturedData>> capture(ScreenshotMode mode, bool includeCursor,
                                                     std::optional<qint64> displayId) override;

private:
    engine::MethodChannel m_channel;
};

} // namespace quorvel::app
