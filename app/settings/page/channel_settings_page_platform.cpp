#include "app/settings/page/channel_settings_page_platform.h"

#include "app/l10n/s.h"
#include "app/platform/platform_channel.h"
#include "app/settings/backups/backup_password_dialog.h"
#include "app/ui/dialog/directory_dialog.h"
#include "app/ui/dialog/file_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"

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

QCoro::Task<std::optional<QString>> awaitAnswer(QFuture<std::optional<QString>> answer)
{
    co_return co_await answer;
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

ChannelSettingsPagePlatform::ChannelSettingsPagePlatform(QWidget *context)
    : m_channel(std::make_shared<PlatformChannel>()), m_context(context)
{
}

QCoro::Task<std::optional<QString>> ChannelSettingsPagePlatform::pickDirectory(QString title)
{
    return pickWith(m_channel, m_context, title);
}

QCoro::Task<bool> ChannelSettingsPagePlatform::testWriteAccess(QString path)
{
    return testWith(m_channel, path);
}

QCoro::Task<> ChannelSettingsPagePlatform::createBookmark(QString path)
{
    return bookmarkWith(m_channel, path);
}

QCoro::Task<std::optional<QString>> ChannelSettingsPagePlatform::pickImageFile(QString title)
{
    QFuture<std::optional<QString>> answer = askForImageFile(m_context, title);
    return awaitAnswer(answer);
}

QCoro::Task<std::optional<QString>> ChannelSettingsPagePlatform::pickBackupFile(QString folder)
{
    QFuture<std::optional<QString>> answer = askForFile(m_context, S::current().options_db_import_backup_button(),
                                                        {QStringLiteral("*.db"), QStringLiteral("*.enc")}, folder);
    return awaitAnswer(answer);
}

QCoro::Task<std::optional<QString>> ChannelSettingsPagePlatform::promptForBackupPassword(QString confirmLabel,
                                                                                         bool confirm, QString title)
{
    QFuture<std::optional<QString>> answer = BackupPasswordDialog::ask(m_context, confirmLabel, confirm, title);
    return awaitAnswer(answer);
}

void ChannelSettingsPagePlatform::showSnackbar(const QString &message)
{
    if (ScaffoldMessenger *messenger = ScaffoldMessenger::root())
        messenger->showSnackBar(message, AppColors::snackbarPlain(), std::chrono::milliseconds(3000));
}

void ChannelSettingsPagePlatform::showNotice(const QString &message, const QString &title, SnackBarType kind)
{
    if (m_context)
        showCustomTopSnackBar(m_context, message, title, kind);
}

} // namespace quorvel::app
