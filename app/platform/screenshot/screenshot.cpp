#include "app/platform/screenshot/screenshot.h"

#include "app/platform/screenshot/screenshot_platform.h"

namespace quorvel::app {

Screenshot &Screenshot::instance()
{
    static Screenshot screenshot;
    return screenshot;
}

QCoro::Task<std::optional<CapturedData>> Screenshot::capture()
{
    return ScreenshotPlatform::instance().capture(ScreenshotMode::region, false, std::nullopt);
}

} // namespace quorvel::app
