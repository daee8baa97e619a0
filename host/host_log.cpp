#include "host/host_log.h"

#include "engine/platform/user_temp_folder.h"

#include <QFile>
#include <QSaveFile>

namespace quorvel::host {

namespace {
// Keeps the newest half of the file, from the first line that starts in it.
void keepNewestHalf()
{
    QFile file;
    if (!engine::UserTempFolder::open(file, HostLog::kFileName, QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (!file.seek(size - HostLog::kMaxBytes / 2))
        return;
    QByteArray tail = file.readAll();
    file.close();
    const qsizetype lineStart = tail.indexOf('\n');
    tail = lineStart < 0 ? QByteArray() : tail.mid(lineStart + 1);
    // The name was a file of ours a moment ago, in a folder nobody else may write to.
    QSaveFile kept(engine::UserTempFolder::filePath(HostLog::kFileName));
    if (!kept.open(QIODevice::WriteOnly))
        return;
    kept.write(tail);
    kept.commit();
}
} // namespace

void HostLog::write(const QString &text)
{
    QFile file;
    if (!engine::UserTempFolder::open(file, kFileName, QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (file.size() > kMaxBytes) {
        file.close();
        keepNewestHalf();
        if (!engine::UserTempFolder::open(file, kFileName, QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    file.write(text.toUtf8());
}

} // namespace quorvel::host
