#pragma once

#include <QString>

namespace quorvel::app {

// What a capture takes. The application only ever asks for a region that the user drags.
enum class ScreenshotMode { region };

// The mode's name as the channel carries it: "region".
QString screenshotModeName(ScreenshotMode mode);
// The mode's text form: "ScreenshotMode.region".
QString toString(ScreenshotMode mode);

} // namespace quorvel::app
