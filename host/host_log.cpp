#include "host/host_log.h"

#include "engine/platform/user_temp_folder.h"

#include <QFile>
#include <QSaveFile>

namespace quorvel::host {

namespace {
// Keeps the newest half of the file, from the first line that starts in it.
void keepNewestHalf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (!file.seek(size - HostLog::kMaxBytes / 2))
        return;
    QByteArray tail = file.readAll();
    file.close();
    const qsizetype lineStart = tail.indexOf('\n');
    tail = lineStart < 0 ? QByteArray() : tail.mid(lineStart + 1);
    QSaveFile kept(path);
    if (!kept.open(QIODevice::WriteOnly))
        return;
    kept.write(tail);
    kept.commit();
}
} // namespace

void HostLog::write(const QString &text)
{
    const QString path = engine::UserTempFolder::filePath(kFileName);
    if (path.isEmpty())
        return;
    if (QFile(path).size() > kMaxBytes)
        keepNewestHalf(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text.toUtf8());
}

} // namespace quorvel::host
