#include "app/platform/screenshot/screenshot_platform.h"

#include "app/platform/screenshot/method_channel_screenshot.h"

namespace quorvel::app {

ScreenshotPlatform &ScreenshotPlatform::instance()
{
    static MethodChannelScreenshot platform;
    return platform;
}

} // namespace quorvel::app
