#include "host/channels/eyedropper_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/host_log.h"
#include "host/os/screen_eyedropper.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace quorvel::host {

namespace names = engine::channel_names;

namespace {

using Pick = std::optional<QColor>;

void log(const char *text)
{
    HostLog::write(QStringLiteral("[Eyedropper] ") + QLatin1String(text) + QLatin1Char('\n'));
}

// Waits for the pick and answers it.
QCoro::Task<QVariant> answerOf(QFuture<Pick> picking)
{
    const Pick color = co_await picking;
    if (!color) {
        log("Completion canceled");
        co_return QVariant();
    }
    log("Completion success");
    co_return EyedropperChannel::colorText(*color);
}

} // namespace

EyedropperChannel::EyedropperChannel(engine::BinaryMessenger &messenger, ScreenEyedropper &eyedropper)
    : m_eyedropper(eyedropper), m_channel(std::make_unique<engine::MethodChannel>(names::kEyedropper, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

EyedropperChannel::~EyedropperChannel()
{
    m_channel->setMethodCallHandler(nullptr);
    m_eyedropper.cancel();
}

QString EyedropperChannel::colorText(const QColor &color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QCoro::Task<QVariant> EyedropperChannel::answer(const engine::MethodCall &call)
{
    if (call.method != names::kStartEyedropper)
        throw engine::MethodNotImplementedException();
    if (m_eyedropper.isActive()) {
        log("Start rejected: active");
        throw engine::PlatformException(names::kEyedropperActiveError,
                                        QStringLiteral("Eyedropper is already running."));
    }
    auto promise = std::make_shared<QPromise<Pick>>();
    promise->start();
    QFuture<Pick> picking = promise->future();
    const bool started = m_eyedropper.start([promise](Pick color) {
        if (promise->future().isFinished())
            return; // one answer per pick
        promise->addResult(std::move(color));
        promise->finish();
    });
    if (!started) {
        log("Start rejected: no window");
        throw engine::PlatformException(names::kEyedropperNoWindowError, QStringLiteral("Missing main window handle."));
    }
    log("Start accepted");
    return answerOf(std::move(picking));
}

} // namespace quorvel::host
