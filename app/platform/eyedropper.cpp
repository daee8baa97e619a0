#include "app/platform/eyedropper.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"

namespace quorvel::app {

QCoro::Task<std::optional<QString>> Eyedropper::start(engine::BinaryMessenger &messenger)
{
    const engine::MethodChannel channel(engine::channel_names::kEyedropper, messenger);
    QVariant answer;
    try {
        answer = co_await channel.invokeMethod(engine::channel_names::kStartEyedropper);
    } catch (const engine::PlatformException &) {
        // A session already runs, or the host has no window for one: nothing is picked.
        co_return std::nullopt;
    }
    if (answer.isNull() || answer.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer.toString();
}

QCoro::Task<std::optional<QColor>> SystemColorPicker::pickColor(engine::BinaryMessenger &messenger)
{
    const std::optional<QString> answer = co_await Eyedropper::start(messenger);
    co_return colorFromAnswer(answer);
}

std::optional<QColor> SystemColorPicker::colorFromAnswer(const std::optional<QString> &answer)
{
    if (!answer || answer->size() != 7 || !answer->startsWith(QLatin1Char('#')))
        return std::nullopt;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QStringView pair = QStringView(*answer).mid(1 + 2 * i, 2);
        // Two hexadecimal digits, nothing else ("+F" or " F" would read as a number otherwise).
        for (const QChar c : pair)
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
                return std::nullopt;
        channels[i] = pair.toInt(&ok, 16) & 0xFF;
        if (!ok)
            return std::nullopt;
    }
    return QColor::fromRgb(channels[0], channels[1], channels[2]);
}

} // namespace quorvel::app
