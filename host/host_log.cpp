#include "host/host_log.h"

#include "engine/platform/user_temp_folder.h"

#include <QFile>

namespace quorvel::host {

void HostLog::write(const QString &text)
{
    const QString path = engine::UserTempFolder::filePath(kFileName);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text.toUtf8());
}

} // namespace quorvel::host
