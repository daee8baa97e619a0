#include "app/data/backup/open_files.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

// SQLite's lock bytes on a database file: the pending byte, the reserved byte and the shared range after them.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kLockedBytes = 2 + 510;

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool OpenFiles::isLockedElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kPendingByte;
    probe.l_len = kLockedBytes;
    // Locks of this process never show here: only another's.
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

bool OpenFiles::isOpenElsewhere(const QString &path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    if (isLockedElsewhere(path))
        return true;
    const QString self = QString::number(::getpid());
    const QDir proc(QStringLiteral("/proc"));
    const QStringList processes = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool number = false;
        process.toInt(&number);
        if (!number || process == self)
            continue;
        // Only the processes whose descriptors this user may read: the others are closed to us.
        const QDir fds(proc.filePath(process + QStringLiteral("/fd")));
        for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat opened {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &opened) == 0 && sameFile(opened, target))
                return true;
        }
    }
    return false;
}

} // namespace quorvel::app
