#include "app/data/storage/folder_setting.h"

#include <QDir>

namespace quorvel::app {

std::optional<QString> FolderSetting::usable(const std::optional<QString> &stored, const QString &key)
{
    if (!stored || stored->isEmpty() || isAbsolute(*stored))
        return stored;
    qWarning("[Settings] %s is not an absolute path; the default folder is used: %s", qUtf8Printable(key),
             qUtf8Printable(*stored));
    return std::nullopt;
}

bool FolderSetting::isAbsolute(const QString &path)
{
    return !path.startsWith(QLatin1Char(':')) && QDir::isAbsolutePath(path);
}

} // namespace quorvel::app
