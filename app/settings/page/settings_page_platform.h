#pragma once

#include "app/l10n/s.h"
#include "app/ui/snack/snack_bar_type.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// What the settings page asks of the world outside the database: a folder or a picture from the user, whether the
// program may write in a folder, keeping access to a folder, and telling the user how it went. The page holds one
// for all its rows, so a host found without a folder picker is asked no more.
class SettingsPagePlatform {
public:
    virtual ~SettingsPagePlatform() = default;

    // The folder the user picked, or nothing when they cancelled; `title` heads the platform's own dialog.
    virtual QCoro::Task<std::optional<QString>> pickDirectory(QString title) = 0;
    virtual QCoro::Task<bool> testWriteAccess(QString path) = 0;
    virtual QCoro::Task<> createBookmark(QString path) = 0;
    // The picture file the user chose, or nothing when they cancelled; `title` heads the dialog.
    virtual QCoro::Task<std::optional<QString>> pickImageFile(QString title) = 0;
    // A backup file (".db" or ".enc") to import, the picker opened in `folder`; nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickBackupFile(QString folder) = 0;
    // A backup password from the user, trimmed; nothing when they cancelled. With `confirm` it is typed twice.
    virtual QCoro::Task<std::optional<QString>> promptForBackupPassword(QString confirmLabel, bool confirm,
                                                                        QString title) = 0;
    // A notice at the top of the window.
    virtual void showNotice(const QString &message, const QString &title, SnackBarType kind) = 0;
    // A plain notice at the bottom of the window, for three seconds.
    virtual void showSnackbar(const QString &message) = 0;

    // A notice at the top under the title of its kind, in the interface's language.
    void showError(const QString &message)
    {
        showNotice(message, S::current().snackbarerrortitle(), SnackBarType::error);
    }
    void showInfo(const QString &message) { showNotice(message, S::current().snackbarinfotitle(), SnackBarType::info); }
    void showSuccess(const QString &message)
    {
        showNotice(message, S::current().snackbarsuccesstitle(), SnackBarType::success);
    }
};

} // namespace quorvel::app
