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
#include <sys/stat.h>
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

// Makes the folder and those above it that are missing; 0, or the system's error number.
int makeLockFolders(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    struct stat info {};
    if (::stat(QFile::encodeName(clean).constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    qsizetype from = 1;
    for (;;) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
        const QByteArray part = QFile::encodeName(slash < 0 ? clean : clean.left(slash));
        if (::mkdir(part.constData(), 0777) != 0) {
            const int code = errno;
            if (code != EEXIST)
                return code;
            if (::stat(part.constData(), &info) != 0)
                return errno;
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
        }
        if (slash < 0)
            return 0;
        from = slash + 1;
    }
}

QString lockEntryKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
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

std::unique_ptr<DataFolderLock> DataFolderLock::tryClaim(const QString &databasePath, Outcome &outcome, QString *error,
                                                         int *errorNumber)
{
    const auto refuse = [&outcome, error, errorNumber](Outcome why, int code, const QString &text) {
        outcome = why;
        if (error)
            *error = text;
        if (errorNumber)
            *errorNumber = code;
        return nullptr;
    };
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (const int code = makeLockFolders(folder)) {
        const QString text = QStringLiteral("the folder %1 cannot be made (%2)")
                                 .arg(folder, QString::fromLocal8Bit(std::strerror(code)));
        return refuse(code == EACCES || code == EPERM ? Outcome::folderNotWritable : Outcome::unavailable, code, text);
    }
    // One key per folder whatever the spelling of its path.
    const QString lockPath = lockPathOf(databasePath);
    const QMutexLocker locker(&g_mutex);
    if (heldLocks().value(lockPath).claims > 0) {
        ++heldLocks()[lockPath].claims;
        outcome = Outcome::claimed;
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(lockPath));
    }
    const QByteArray native = QFile::encodeName(lockPath);
    struct stat standing {};
    const bool existed = ::lstat(native.constData(), &standing) == 0;
    if (existed && !S_ISREG(standing.st_mode))
        return refuse(Outcome::lockNotUsable, 0,
                      QStringLiteral("%1 is %2").arg(lockPath, lockEntryKind(standing.st_mode)));
    // Never handed to a child process: a program started from here would hold the lock after this one ended. A pipe
    // put at the name meanwhile is opened without waiting, and refused below.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int code = errno;
        const QString text = QStringLiteral("%1 cannot be %2 (%3)")
                                 .arg(lockPath, existed ? QStringLiteral("opened") : QStringLiteral("made"),
                                      QString::fromLocal8Bit(std::strerror(code)));
        if (code == EACCES || code == EPERM)
            return refuse(existed ? Outcome::lockNotUsable : Outcome::folderNotWritable, code, text);
        // A link (O_NOFOLLOW), a folder or a device put at the name after the look above.
        if (code == ELOOP || code == EISDIR || code == ENXIO || code == ENODEV)
            return refuse(Outcome::lockNotUsable, code, text);
        return refuse(Outcome::unavailable, code, text);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const int code = S_ISREG(opened.st_mode) ? errno : 0;
        ::close(fd);
        return refuse(Outcome::lockNotUsable, code,
                      QStringLiteral("%1 is %2").arg(lockPath, lockEntryKind(opened.st_mode)));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        return refuse(
            code == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::unavailable, code,
            QStringLiteral("%1 cannot be locked (%2)").arg(lockPath, QString::fromLocal8Bit(std::strerror(code))));
    }
    HeldLock &held = heldLocks()[lockPath];
    held.fd = fd;
    held.claims = 1;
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
