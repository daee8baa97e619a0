#include "host/os/process_info.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel::host {

namespace {

// The kernel marks the link of a program whose file was replaced or removed while it runs.
const QString kDeletedMark = QStringLiteral(" (deleted)");
// Deeper than any real chain of processes; stops a walk that a changing process table could make endless.
constexpr int kMaxDepth = 1024;

} // namespace

QString ProcessInfo::executablePath(qint64 pid)
{
    if (pid <= 0)
        return QString();
    QString path = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (path.endsWith(kDeletedMark))
        path.chop(kDeletedMark.size());
    return path;
}

qint64 ProcessInfo::parentId(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields start after the last ')'.
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields.at(1).toLongLong();
}

bool ProcessInfo::isSameOrDescendant(qint64 pid, qint64 ancestor)
{
    if (pid <= 0 || ancestor <= 0)
        return false;
    for (int depth = 0; depth < kMaxDepth && pid > 1; ++depth) {
        if (pid == ancestor)
            return true;
        pid = parentId(pid);
    }
    return pid == ancestor;
}

} // namespace quorvel::host
