#include "host/channels/color_picker_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/os/color_dialog.h"

#include <QVariantMap>

namespace quorvel::host {

namespace names = engine::channel_names;

ColorPickerChannel::ColorPickerChannel(engine::BinaryMessenger &messenger, ColorDialog &dialog, QWidget *owner)
    : m_dialog(dialog), m_owner(owner),
      m_channel(std::make_unique<engine::MethodChannel>(names::kColorPicker, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

ColorPickerChannel::~ColorPickerChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

QCoro::Task<QVariant> ColorPickerChannel::answer(const engine::MethodCall &call)
{
    if (call.method != names::kPickScreenColor)
        throw engine::MethodNotImplementedException();
    return pick();
}

QCoro::Task<QVariant> ColorPickerChannel::pick()
{
    const std::optional<QColor> chosen = co_await m_dialog.pickColor(m_owner);
    if (!chosen)
        co_return QVariant();
    const QColor color = chosen->toRgb();
    QVariantMap answer;
    answer.insert(names::kRedAnswer, color.red());
    answer.insert(names::kGreenAnswer, color.green());
    answer.insert(names::kBlueAnswer, color.blue());
    co_return answer;
}

} // namespace quorvel::host
