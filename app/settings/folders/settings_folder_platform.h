#pragma once

#include "app/ui/snack/snack_bar_type.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// What the settings' folder choices ask of the world outside the database: a folder from the user, whether the
// program may write there, keeping access to a folder, and telling the user how it went. The settings page holds one
// for all its folder rows, so a host found without a folder picker is asked no more.
class SettingsFolderPlatform {
public:
    virtual ~SettingsFolderPlatform() = default;

    // The folder the user picked, or nothing when they cancelled; `title` heads the platform's own dialog.
    virtual QCoro::Task<std::optional<QString>> pickDirectory(QString title) = 0;
    virtual QCoro::Task<bool> testWriteAccess(QString path) = 0;
    virtual QCoro::Task<> createBookmark(QString path) = 0;
    virtual void showNotice(const QString &message, const QString &title, SnackBarType kind) = 0;
};

} // namespace quorvel::app
