#include "app/data/db/data_folder_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

struct HeldLock {
    int fd = -1;
    int claims = 0;
};

QMutex g_mutex;

// Never destroyed: a lock held by an object that outlives the other statics (the program's helper) goes last.
QHash<QString, HeldLock> &heldLocks()
{
    static auto *locks = new QHash<QString, HeldLock>;
    return *locks;
}

} // namespace

QString DataFolderLock::lockPathOf(const QString &databasePath)
{
    const QFileInfo file(databasePath);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(file.fileName() + QStringLiteral(".lock"));
}

std::unique_ptr<DataFolderLock> DataFolderLock::tryClaim(const QString &databasePath, Outcome &outcome, QString *error)
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        outcome = Outcome::unavailable;
        if (error)
            *error = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return nullptr;
    }
    // One key per folder whatever the spelling of its path.
    const QString lockPath = lockPathOf(databasePath);
    const QMutexLocker locker(&g_mutex);
    HeldLock &held = heldLocks()[lockPath];
    if (held.claims == 0) {
        // Never handed to a child process: a program started from here would hold the lock after this one ended.
        const int fd =
            ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd < 0) {
            const int code = errno;
            heldLocks().remove(lockPath);
            outcome = Outcome::unavailable;
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(code));
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            ::close(fd);
            heldLocks().remove(lockPath);
            outcome = code == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::unavailable;
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(code));
            return nullptr;
        }
        held.fd = fd;
    }
    ++held.claims;
    outcome = Outcome::claimed;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(lockPath));
}

DataFolderLock::~DataFolderLock()
{
    const QMutexLocker locker(&g_mutex);
    auto it = heldLocks().find(m_lockPath);
    if (it == heldLocks().end() || --it->claims > 0)
        return;
    // The file stays: removing it could let two processes lock two different files of one name.
    ::close(it->fd);
    heldLocks().erase(it);
}

} // namespace quorvel::app
