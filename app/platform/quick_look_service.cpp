#include "app/platform/quick_look_service.h"

#include "app/l10n/s.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/platform_exception.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace names = engine::channel_names;

namespace {

QVariant previewArguments(const QString &path)
{
    QVariantMap arguments;
    arguments.insert(names::kPathArgument, path);
    // The host has no catalogs: it shows this text for a file it has no preview of.
    arguments.insert(names::kNoticeArgument, S::current().quick_look_no_preview());
    return arguments;
}

} // namespace

QuickLookService::QuickLookService(engine::BinaryMessenger &messenger, QObject *parent)
    : QObject(parent), m_channel(names::kQuickLook, messenger, engine::MethodChannel::End::application)
{
    // The handler outlives nothing it needs: a call after this service is gone is still answered.
    QPointer<QuickLookService> self(this);
    m_channel.setMethodCallHandler([self](const engine::MethodCall &call) {
        if (self && call.method == names::kPreviewClosed)
            emit self->previewClosed();
        return engine::MethodChannel::answered();
    });
}

QuickLookService::~QuickLookService()
{
    m_channel.setMethodCallHandler(nullptr);
}

QuickLookService &QuickLookService::instance()
{
    static QuickLookService service;
    return service;
}

QCoro::Task<QuickLookService::PreviewResult> QuickLookService::previewFile(QString path)
{
    const QVariant arguments = previewArguments(path);
    try {
        co_await m_channel.invokeMethod(names::kPreviewFile, arguments);
        co_return PreviewResult::shown;
    } catch (const engine::MissingPluginException &) {
        qInfo().noquote() << "[QuickLook] No host serves previews here; the file opens instead.";
    } catch (const engine::PlatformException &error) {
        qInfo().noquote() << "[QuickLook] The host could not show a preview:" << error.message();
    }
    co_return PreviewResult::unavailable;
}

QCoro::Task<> QuickLookService::closePreview()
{
    try {
        co_await m_channel.invokeMethod(names::kClosePreview);
    } catch (const std::exception &) {
        // Closed or not, the preview counts as closed.
    }
}

} // namespace quorvel::app
