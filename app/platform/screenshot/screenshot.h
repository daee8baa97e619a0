#pragma once

#include "app/platform/screenshot/captured_data.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// The one way the application captures the screen.
class Screenshot {
public:
    // The facade, made on first use.
    static Screenshot &instance();

    // A region that the user picks on the screens, without the mouse cursor, on whichever display the plug-in
    // chooses; none when nothing was captured. Throws what ScreenshotPlatform::capture throws.
    QCoro::Task<std::optional<CapturedData>> capture();

private:
    Screenshot() = default;
};

} // namespace quorvel::app
