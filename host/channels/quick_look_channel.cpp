#include "host/channels/quick_look_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/tell_application.h"
#include "host/window/quick_look_window.h"

namespace quorvel::host {

namespace names = engine::channel_names;

QuickLookChannel::QuickLookChannel(engine::BinaryMessenger &messenger, QWidget *owner, DisplayInfo &display,
                                   QuickLookContent::ThumbnailSource thumbnails)
    : m_owner(owner), m_display(display), m_thumbnails(std::move(thumbnails)),
      m_channel(std::make_unique<engine::MethodChannel>(names::kQuickLook, messenger, engine::MethodChannel::End::host))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

QuickLookChannel::~QuickLookChannel()
{
    m_quickLook.reset();
    m_channel->setMethodCallHandler(nullptr);
}

QString QuickLookChannel::pathArgument(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return QString();
    const QVariant path = arguments.toMap().value(names::kPathArgument);
    return path.typeId() == QMetaType::QString ? path.toString() : QString();
}

QString QuickLookChannel::noticeArgument(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return QuickLookContent::kNotice;
    const QVariant notice = arguments.toMap().value(names::kNoticeArgument);
    if (notice.typeId() != QMetaType::QString || notice.toString().trimmed().isEmpty())
        return QuickLookContent::kNotice;
    return notice.toString();
}

QuickLookWindow &QuickLookChannel::ensureQuickLook()
{
    if (!m_quickLook)
        m_quickLook = std::make_unique<QuickLookWindow>(
            m_owner, m_display, [this] { sendPreviewClosed(); }, m_thumbnails);
    return *m_quickLook;
}

void QuickLookChannel::sendPreviewClosed()
{
    if (m_channel)
        tellApplication(*m_channel, names::kPreviewClosed);
}

QCoro::Task<QVariant> QuickLookChannel::answer(const engine::MethodCall &call)
{
    if (call.method == names::kPreviewFile) {
        const QString path = pathArgument(call.arguments);
        if (!path.isEmpty())
            ensureQuickLook().showPreview(path, noticeArgument(call.arguments));
        return engine::MethodChannel::answered();
    }
    if (call.method == names::kTogglePreview) {
        const QString path = pathArgument(call.arguments);
        if (m_quickLook && m_quickLook->isOpen())
            m_quickLook->closePreviewWindow();
        else if (!path.isEmpty())
            ensureQuickLook().showPreview(path, noticeArgument(call.arguments));
        return engine::MethodChannel::answered();
    }
    if (call.method == names::kClosePreview) {
        if (m_quickLook)
            m_quickLook->closePreviewWindow();
        return engine::MethodChannel::answered();
    }
    throw engine::MethodNotImplementedException();
}

} // namespace quorvel::host
