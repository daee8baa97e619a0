#pragma once

#include "app/settings/page/settings_page_platform.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quorvel::app {

class PlatformChannel;

// The settings page's outside world on this program: the host's folder channel, the platform's own folder dialog
// when the host has no picker, the platform's file dialog for pictures, and notices over the window of `context`.
class ChannelSettingsPagePlatform : public SettingsPagePlatform {
public:
    explicit ChannelSettingsPagePlatform(QWidget *context);

    QCoro::Task<std::optional<QString>> pickDirectory(QString title) override;
    QCoro::Task<bool> testWriteAccess(QString path) override;
    QCoro::Task<> createBookmark(QString path) override;
    QCoro::Task<std::optional<QString>> pickImageFile(QString title) override;
    QCoro::Task<std::optional<QString>> pickBackupFile(QString folder) override;
    QCoro::Task<std::optional<QString>> promptForBackupPassword(QString confirmLabel, bool confirm,
                                                                QString title) override;
    void showNotice(const QString &message, const QString &title, SnackBarType kind) override;
    void showSnackbar(const QString &message) override;

private:
    // Shared with the calls under way, which may end after this object.
    std::shared_ptr<PlatformChannel> m_channel;
    QPointer<QWidget> m_context;
};

} // namespace quorvel::app
