#pragma once

#include "app/settings/folders/settings_folder_platform.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quorvel::app {

class PlatformChannel;

// The folder choices' outside world on this program: the host's folder channel, the platform's own folder dialog
// when the host has no picker, and top notices over the window of `context`.
class ChannelSettingsFolderPlatform : public SettingsFolderPlatform {
public:
    explicit ChannelSettingsFolderPlatform(QWidget *context);

    QCoro::Task<std::optional<QString>> pickDirectory(QString title) override;
    QCoro::Task<bool> testWriteAccess(QString path) override;
    QCoro::Task<> createBookmark(QString path) override;
    void showNotice(const QString &message, const QString &title, SnackBarType kind) override;

private:
    // Shared with the calls under way, which may end after this object.
    std::shared_ptr<PlatformChannel> m_channel;
    QPointer<QWidget> m_context;
};

} // namespace quorvel::app
