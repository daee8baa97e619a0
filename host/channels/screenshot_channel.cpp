#include "host/channels/screenshot_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/platform/long_work.h"
#include "host/os/region_capture.h"

#include <QBuffer>
#include <QFuture>
#include <QPromise>
#include <QVariantMap>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::host {

namespace names = engine::channel_names;

namespace {

using Pick = std::optional<QImage>;

bool asksForRegion(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant mode = arguments.toMap().value(names::kModeArgument);
    return mode.typeId() == QMetaType::QString && mode.toString() == names::kRegionMode;
}

// Starts the pick; the future ends with its pixels, or none when cancelled. Nothing when no pick can start.
std::optional<QFuture<Pick>> startPick(RegionCapture &capture)
{
    auto promise = std::make_shared<QPromise<Pick>>();
    promise->start();
    QFuture<Pick> picked = promise->future();
    const bool started = capture.start([promise](Pick pixels) {
        promise->addResult(std::move(pixels));
        promise->finish();
    });
    if (!started)
        return std::nullopt;
    return picked;
}

QFuture<QByteArray> encodeLater(const QImage &pixels)
{
    return QtConcurrent::run(engine::longWorkPool(), &ScreenshotChannel::encodePng, pixels);
}

QVariantMap answerOf(const QImage &pixels, const QByteArray &png)
{
    QVariantMap answer;
    answer.insert(names::kWidthAnswer, pixels.width());
    answer.insert(names::kHeightAnswer, pixels.height());
    answer.insert(names::kBytesAnswer, png);
    return answer;
}

} // namespace

ScreenshotChannel::ScreenshotChannel(engine::BinaryMessenger &messenger, RegionCapture &capture)
    : m_capture(capture), m_channel(std::make_unique<engine::MethodChannel>(names::kScreenshot, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

ScreenshotChannel::~ScreenshotChannel()
{
    m_channel->setMethodCallHandler(nullptr);
    m_capture.cancel();
}

QByteArray ScreenshotChannel::encodePng(const QImage &pixels)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !pixels.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}

QCoro::Task<QVariant> ScreenshotChannel::answer(const engine::MethodCall &call)
{
    if (call.method != names::kCapture)
        throw engine::MethodNotImplementedException();
    if (!asksForRegion(call.arguments))
        throw engine::PlatformException(QStringLiteral("INVALID_ARGUMENTS"),
                                        QStringLiteral("Only a region capture is offered."));
    if (m_capture.isActive())
        throw engine::PlatformException(QStringLiteral("already_active"),
                                        QStringLiteral("A capture is already running."));
    return capture();
}

QCoro::Task<QVariant> ScreenshotChannel::capture()
{
    const std::optional<QFuture<Pick>> pick = startPick(m_capture);
    if (!pick)
        throw engine::PlatformException(QStringLiteral("capture_failed"),
                                        QStringLiteral("The screens could not be captured."));
    const QFuture<Pick> picking = *pick;
    const Pick pixels = co_await picking;
    if (!pixels)
        co_return QVariant();
    const QFuture<QByteArray> encoding = encodeLater(*pixels);
    const QByteArray png = co_await encoding;
    if (png.isEmpty())
        throw engine::PlatformException(QStringLiteral("capture_failed"),
                                        QStringLiteral("The picture could not be encoded."));
    co_return answerOf(*pixels, png);
}

} // namespace quorvel::host
