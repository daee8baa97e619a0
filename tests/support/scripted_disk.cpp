#include "tests/support/scripted_disk.h"

#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "tests/support/await.h"

#include <cerrno>

namespace quorvel::tests {

void ScriptedDisk::createFolder(const QString &path)
{
    system()->createFolder(path);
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
