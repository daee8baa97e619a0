#pragma once

#include "app/platform/screenshot/screenshot_mode.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvel::app {

// One request to the capture plug-in: what to capture, whether the mouse cursor is drawn into it, and on which
// display (none: the plug-in's choice).
class CaptureRequest {
public:
    CaptureRequest(ScreenshotMode mode, bool includeCursor, std::optional<qint64> displayId = std::nullopt)
        : m_mode(mode), m_includeCursor(includeCursor), m_displayId(displayId)
    {
    }

    ScreenshotMode mode() const { return m_mode; }
    bool includeCursor() const { return m_includeCursor; }
    std::optional<qint64> displayId() const { return m_displayId; }

    // The call's argument: the mode's name and the cursor flag, and the display only when one is named.
    QVariantMap toMap() const;
    // "CaptureRequest(mode: ScreenshotMode.region, includeCursor: false, displayId: null)".
    QString toString() const;

    friend bool operator==(const CaptureRequest &, const CaptureRequest &) = default;

private:
    ScreenshotMode m_mode;
    bool m_includeCursor;
    std::optional<qint64> m_displayId;
};

// The three fields' hashes combined, in their order.
size_t qHash(const CaptureRequest &request, size_t seed = 0) noexcept;

} // namespace quorvel::app
