#pragma once

#include "app/ui/snack/snack_bar_type.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// What the orders-folder move asks of the world outside the database: a folder from the user, whether the program
// may write there, keeping access to the new root, and telling the user how it went.
class DirectoryMigrationPlatform {
public:
    virtual ~DirectoryMigrationPlatform() = default;

    // The folder the user picked, or nothing when they cancelled.
    virtual QCoro::Task<std::optional<QString>> pickDirectory() = 0;
    virtual QCoro::Task<bool> testWriteAccess(QString path) = 0;
    virtual QCoro::Task<> createBookmark(QString path) = 0;
    virtual void showNotice(const QString &message, const QString &title, SnackBarType kind) = 0;
};

} // namespace quorvel::app
