#include "app/platform/screenshot/method_channel_screenshot.h"

#include "app/platform/screenshot/capture_request.h"
#include "app/platform/screenshot/screenshot_exception.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/platform_exception.h"

namespace quorvel::app {

MethodChannelScreenshot::MethodChannelScreenshot(engine::BinaryMessenger &messenger)
    : m_channel(engine::channel_names::kScreenshot, messenger)
{
}

QCoro::Task<std::optional<CapturedData>> MethodChannelScreenshot::capture(ScreenshotMode mode, bool includeCursor,
                                                                          std::optional<qint64> displayId)
{
    const CaptureRequest request(mode, includeCursor, displayId);
    const QVariant arguments = request.toMap();
    QVariant answer;
    try {
        answer = co_await m_channel.invokeMethod(engine::channel_names::kCapture, arguments);
    } catch (const engine::PlatformException &error) {
        throw ScreenshotException::fromPlatformException(error.code(), error.message(), error.details());
    }
    if (!answer.isValid() || answer.typeId() == QMetaType::Nullptr)
        co_return std::nullopt;
    co_return CapturedData::fromMap(answer);
}

} // namespace quorvel::app
