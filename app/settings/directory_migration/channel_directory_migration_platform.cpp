#include "app/settings/directory_migration/channel_directory_migration_platform.h"

#include "app/platform/platform_channel.h"
#include "app/ui/dialog/directory_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

QCoro::Task<std::optional<QString>> pickWith(std::shared_ptr<PlatformChannel> channel, QPointer<QWidget> context)
{
    const std::optional<QString> picked = co_await channel->pickDirectory();
    if (picked || channel->nativeFolderPickerAvailable() || !context)
        co_return picked;
    QFuture<std::optional<QString>> answer =
        askForDirectory(context, ChannelDirectoryMigrationPlatform::kPickerTitle);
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

ChannelDirectoryMigrationPlatform::ChannelDirectoryMigrationPlatform(QWidget *context)
    : m_channel(std::make_shared<PlatformChannel>()), m_context(context)
{
}

QCoro::Task<std::optional<QString>> ChannelDirectoryMigrationPlatform::pickDirectory()
{
    return pickWith(m_channel, m_context);
}

QCoro::Task<bool> ChannelDirectoryMigrationPlatform::testWriteAccess(QString path)
{
    return testWith(m_channel, path);
}

QCoro::Task<> ChannelDirectoryMigrationPlatform::createBookmark(QString path)
{
    return bookmarkWith(m_channel, path);
}

void ChannelDirectoryMigrationPlatform::showNotice(const QString &message, const QString &title, SnackBarType kind)
{
    if (m_context)
        showCustomTopSnackBar(m_context, message, title, kind);
}

} // namespace quorvel::app
