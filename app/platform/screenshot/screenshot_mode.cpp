#include "app/platform/screenshot/screenshot_mode.h"

#include "engine/channels/channel_names.h"

namespace quorvel::app {

QString screenshotModeName(ScreenshotMode mode)
{
    switch (mode) {
    case ScreenshotMode::region:
        return engine::channel_names::kRegionMode;
    }
    return QString();
}

QString toString(ScreenshotMode mode)
{
    return QStringLiteral("ScreenshotMode.") + screenshotModeName(mode);
}

} // namespace quorvel::app
