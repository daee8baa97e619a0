#include "app/platform/screenshot/capture_request.h"

#include "engine/channels/channel_names.h"

#include <QHashFunctions>

namespace quorvel::app {

namespace names = engine::channel_names;

QVariantMap CaptureRequest::toMap() const
{
    QVariantMap map;
    map.insert(names::kModeArgument, screenshotModeName(m_mode));
    map.insert(names::kIncludeCursorArgument, m_includeCursor);
    if (m_displayId)
        map.insert(names::kDisplayIdArgument, *m_displayId);
    return map;
}

QString CaptureRequest::toString() const
{
    return QStringLiteral("CaptureRequest(mode: %1, includeCursor: %2, displayId: %3)")
        .arg(app::toString(m_mode), m_includeCursor ? QStringLiteral("true") : QStringLiteral("false"),
             m_displayId ? QString::number(*m_displayId) : QStringLiteral("null"));
}

size_t qHash(const CaptureRequest &request, size_t seed) noexcept
{
    const std::optional<qint64> display = request.displayId();
    return qHashMulti(seed, int(request.mode()), request.includeCursor(), display.has_value(), display.value_or(0));
}

} // namespace quorvel::app
