#include "tests/support/scripted_disk.h"

#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "tests/support/await.h"

#include <cerrno>

namespace quorvel::tests {

QStringList ScriptedDisk::createFolder(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        for (auto refused = m_refusedParents.cbegin(); refused != m_refusedParents.cend(); ++refused) {
            if (path.startsWith(refused.key() + u'/'))
                app::FileSystemError::raise(QStringLiteral("Cannot create folder"), path, refused.value());
        }
    }
    return system()->createFolder(path);
}

void ScriptedDisk::refuseFoldersIn(const QString &parent, int code)
{
    QMutexLocker lock(&m_mutex);
    m_refusedParents.insert(parent, code);
}

void ScriptedDisk::writeFile(const QString &path, const QByteArray &bytes)
{
    std::optional<app::FileSystemError> failure;
    {
        QMutexLocker lock(&m_mutex);
        m_lastFile = path;
        m_lastContent = bytes;
        failure = m_failure;
    }
    ++m_writes;
    if (m_hang)
        m_release.acquire();
    // An error that names no path names the file being written, as the system's would.
    if (failure && failure->path().isEmpty())
        throw app::FileSystemError(failure->message(), path, failure->osErrorCode(), failure->osMessage());
    if (failure)
        throw *failure;
    system()->writeFile(path, bytes);
}

void ScriptedDisk::removeFile(const QString &path)
{
    system()->removeFile(path);
    ++m_removals;
}

namespace {
// Takes one refusal of the path off the list: true when the path was refused.
bool takeRefusal(QHash<QString, int> &refusals, const QString &path)
{
    const auto found = refusals.find(path);
    if (found == refusals.end() || *found == 0)
        return false;
    if (*found > 0)
        --*found;
    return true;
}
} // namespace

void ScriptedDisk::renameFolder(const QString &from, const QString &to)
{
    bool refused = false;
    int code = EACCES;
    {
        QMutexLocker lock(&m_mutex);
        refused = takeRefusal(m_refusedFrom, from) || takeRefusal(m_refusedOnto, to);
        code = m_refusalCodes.value(from, EACCES);
    }
    ++m_renames;
    if (refused && code != EACCES)
        app::FileSystemError::raise(QStringLiteral("Cannot rename folder to %1").arg(to), from, code);
    if (refused)
        throw app::FileSystemError(QStringLiteral("Cannot rename folder to %1").arg(to), from, EACCES,
                                   QStringLiteral("Permission denied"));
    system()->renameFolder(from, to);
}

void ScriptedDisk::syncFolder(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        if (path == m_failingSync)
            throw app::FileSystemError(QStringLiteral("Cannot flush folder"), path, EIO,
                                       QStringLiteral("Input/output error"));
    }
    system()->syncFolder(path);
    QMutexLocker lock(&m_mutex);
    m_synced.append(path);
}

void ScriptedDisk::failSyncsOf(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_failingSync = folder;
}

QStringList ScriptedDisk::syncedFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_synced;
}

void ScriptedDisk::refuseRenamesFrom(const QString &from, int times, int code)
{
    QMutexLocker lock(&m_mutex);
    m_refusedFrom.insert(from, times);
    if (code)
        m_refusalCodes.insert(from, code);
}

void ScriptedDisk::refuseRenamesOnto(const QString &to, int times)
{
    QMutexLocker lock(&m_mutex);
    m_refusedOnto.insert(to, times);
}

void ScriptedDisk::failWith(std::optional<app::FileSystemError> error)
{
    QMutexLocker lock(&m_mutex);
    m_failure = std::move(error);
}

void ScriptedDisk::makeReadOnly(bool readOnly)
{
    if (readOnly)
        failWith(app::FileSystemError(QStringLiteral("Cannot open file"), QString(), EROFS,
                                      QStringLiteral("Read-only file system")));
    else
        failWith(std::nullopt);
}

QString ScriptedDisk::lastFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastFile;
}

QByteArray ScriptedDisk::lastContent() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastContent;
}

std::optional<app::FileSystemError> ScriptedDisk::failure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

std::shared_ptr<ScriptedDisk> ScriptedDisk::useForFreshStorage(const QString &base)
{
    app::DatabaseHelper::instance().resetForTests();
    app::DatabaseHelper::instance().setDatabasePath(base + QStringLiteral("/db"));
    await(app::DatabaseHelper::instance().settings().insertOrUpdateSetting(QStringLiteral("directory_path"),
                                                                           base + QStringLiteral("/root")));
    auto disk = std::make_shared<ScriptedDisk>();
    app::DatabaseHelper::instance().storageHealth().resetForTests();
    app::DatabaseHelper::instance().storageHealth().setFileSystem(disk);
    return disk;
}

} // namespace quorvel::tests
