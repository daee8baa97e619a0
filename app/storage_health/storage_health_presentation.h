#pragma once

#include "app/data/storage/storage_health_result.h"

#include <QColor>
#include <QPainterPath>
#include <QString>

namespace quorvel::app {

// The symbols the storage states are shown with.
enum class StorageHealthIcon { checkCircle, errorOutline, warningTriangle, memoryCard, clock };

// How one storage state is shown: a localized title and description, its symbol and its colour (used for the symbol
// and the banner's border).
struct StorageHealthPresentation {
    QString title;
    QString description;
    StorageHealthIcon icon = StorageHealthIcon::errorOutline;
    QColor color;
};

// The presentation of the result's state, its texts in the current language.
StorageHealthPresentation describeStorageState(const StorageHealthResult &result);

// The presentation of an automatic backup that failed for `cause`; `copyKept` when the chosen folder failed and a
// copy was kept beside the database instead (the cause names both folders).
StorageHealthPresentation describeBackupFailure(const QString &cause, bool copyKept = false);

// The symbol as a filled shape in a 24 by 24 box.
QPainterPath storageHealthIconPath(StorageHealthIcon icon);

} // namespace quorvel::app
