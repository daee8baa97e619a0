#include "engine/platform/user_temp_folder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::engine {

namespace {

// A folder we own and nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isOwnRegularFile(const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}

// Removes everything in the folder; links are removed, never followed. False when something stays.
bool emptyFolder(const QString &folder)
{
    bool emptied = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        emptied = emptied && removed;
    }
    return emptied && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

QString UserTempFolder::path()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);

    const QString folder = QDir::tempPath() + QStringLiteral("/quorvel-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return {};
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Closed first, so nothing more can be planted while it is emptied of whatever others put there.
        if (chmod(native.constData(), 0700) != 0)
            return {};
        if (!emptyFolder(folder)) {
            qWarning() << "[UserTempFolder] the folder" << folder << "was open to others and cannot be emptied";
            return {};
        }
        qWarning() << "[UserTempFolder] the folder" << folder << "was open to others: closed and emptied";
    }
    return folder;
}

QString UserTempFolder::filePath(const QString &name)
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool UserTempFolder::open(QFile &file, const QString &name, QIODevice::OpenMode mode, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString path = filePath(name);
    if (path.isEmpty())
        return fail(QStringLiteral("no private temporary folder"));

    const bool writes = mode & (QIODevice::WriteOnly | QIODevice::Append);
    // Non-blocking only for the open: a FIFO in the file's place would otherwise hold it.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    if (writes) {
        flags |= O_CREAT | ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY);
        if (mode & QIODevice::Append)
            flags |= O_APPEND;
    } else {
        flags |= O_RDONLY;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !isOwnRegularFile(info)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file of this user"));
    }
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        ((mode & QIODevice::Truncate) && ftruncate(fd, 0) != 0)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return fail(why);
    }
    if (!file.open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

bool UserTempFolder::isOwnFile(const QString &path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && isOwnRegularFile(info);
}

} // namespace quorvel::engine
