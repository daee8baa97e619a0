#include "app/data/file_manager.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::app {

namespace {
const QString kDeletedSuffix = QStringLiteral("_DELETED");
} // namespace

void FileManager::markParentDirectoryAsDeleted(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
    const QString target = parent + kDeletedSuffix;
    if (QFileInfo::exists(target) || !QDir().rename(parent, target))
        throw FileSystemError(QStringLiteral("Cannot rename folder %1 to %2").arg(parent, target));
}

} // namespace quorvel::app
