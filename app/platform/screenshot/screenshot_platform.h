#pragma once

#include "app/platform/screenshot/captured_data.h"
#include "app/platform/screenshot/screenshot_mode.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// What captures the screen: the base of the capture implementations.
class ScreenshotPlatform {
public:
    virtual ~ScreenshotPlatform() = default;

    // The current implementation, made on first use: a MethodChannelScreenshot on the program's messenger.
    static ScreenshotPlatform &instance();

    // The captured picture, or none when nothing was captured (the user cancelled).
    virtual QCoro::Task<std::optional<CapturedData>> capture(ScreenshotMode mode, bool includeCursor,
                                                             std::optional<qint64> displayId) = 0;
};

} // namespace quorvel::app
