#include "app/settings/folders/channel_settings_folder_platform.h"

#include "app/platform/platform_channel.h"
#include "app/ui/dialog/directory_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

QCoro::Task<std::optional<QString>> pickWith(std::shared_ptr<PlatformChannel> channel, QPointer<QWidget> context,
                                             QString title)
{
    const std::optional<QString> picked = co_await channel->pickDirectory();
    if (picked || channel->nativeFolderPickerAvailable() || !context)
        co_return picked;
    QFuture<std::optional<QString>> answer = askForDirectory(context, title);
    const std::optional<QString> chosen = co_await answer;
    co_return chosen;
}

QCoro::Task<bool> testWith(std::shared_ptr<PlatformChannel> channel, QString path)
{
    const bool writable = co_await channel->testWriteAccess(path);
    co_return writable;
}

QCoro::Task<> bookmarkWith(std::shared_ptr<PlatformChannel> channel, QString path)
{
    co_await channel->createBookmark(path);
}

} // namespace

ChannelSettingsFolderPlatform::ChannelSettingsFolderPlatform(QWidget *context)
    : m_channel(std::make_shared<PlatformChannel>()), m_context(context)
{
}

QCoro::Task<std::optional<QString>> ChannelSettingsFolderPlatform::pickDirectory(QString title)
{
    return pickWith(m_channel, m_context, title);
}

QCoro::Task<bool> ChannelSettingsFolderPlatform::testWriteAccess(QString path)
{
    return testWith(m_channel, path);
}

QCoro::Task<> ChannelSettingsFolderPlatform::createBookmark(QString path)
{
    return bookmarkWith(m_channel, path);
}

void ChannelSettingsFolderPlatform::showNotice(const QString &message, const QString &title, SnackBarType kind)
{
    if (m_context)
        showCustomTopSnackBar(m_context, message, title, kind);
}

} // namespace quorvel::app
