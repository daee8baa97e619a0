#include "app/statements/pdf/preview_path.h"

namespace quorvel::app {

QString normalizePath(const QString &path)
{
    static const QString volumes = QStringLiteral("/Volumes/");
    static const QString users = QStringLiteral("/Users/");
    if (!path.startsWith(volumes))
        return path;
    const qsizetype home = path.indexOf(users);
    return home < 0 ? path : path.mid(home);
}

std::optional<QString> previewPath(const QString &workFolder)
{
    if (workFolder.isEmpty())
        return std::nullopt;
    return normalizePath(workFolder + u'/' + kPreviewFileName);
}

} // namespace quorvel::app
