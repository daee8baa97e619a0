#include "app/data/storage/storage_health_service.h"

#include "app/core/disk_work.h"
#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/folder_setting.h"
#include "app/data/storage/storage_file_system.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrentRun>

namespace quorvel::app {

namespace {
const QString kNoRootMessage = QStringLiteral("Brak głównego katalogu zamówień");
const QString kTimeoutMessage = QStringLiteral("Test zapisu przekroczył limit czasu");

// What the disk work of one probe ended with; nothing when the probe file was written and deleted.
struct ProbeOutcome {
    std::optional<FileSystemError> fileSystemError;
    std::optional<QString> otherError;
};

// Creates the catalog folder, writes the probe file and deletes it. The file is deleted whatever happens after it
// was opened, also when the caller has stopped waiting, so no probe file is left behind once the drive answers.
QFuture<ProbeOutcome> probeLater(std::shared_ptr<StorageFileSystem> disk, const QString &catalog, const QString &file,
                                 const QByteArray &content)
{
    return QtConcurrent::run(diskWorkPool(), [disk, catalog, file, content]() -> ProbeOutcome {
        try {
            disk->createFolder(catalog);
        } catch (const FileSystemError &error) {
            return {error, std::nullopt};
        } catch (const std::exception &error) {
            return {std::nullopt, QString::fromLocal8Bit(error.what())};
        }
        try {
            disk->writeFile(file, content);
        } catch (const FileSystemError &error) {
            try {
                disk->removeFile(file);
            } catch (...) {
                // The file was never made, or cannot go either: the write's error is what counts.
            }
            return {error, std::nullopt};
        } catch (const std::exception &error) {
            return {std::nullopt, QString::fromLocal8Bit(error.what())};
        }
        try {
            disk->removeFile(file);
        } catch (const FileSystemError &error) {
            return {error, std::nullopt};
        } catch (const std::exception &error) {
            return {std::nullopt, QString::fromLocal8Bit(error.what())};
        }
        return {};
    });
}

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

StorageHealthResult makeResult(StorageHealthState state, const std::optional<QString> &path,
                               const std::optional<QString> &message)
{
    StorageHealthResult result;
    result.state = state;
    result.path = path;
    result.message = message;
    return result;
}

StorageHealthResult failure(const FileSystemError &error)
{
    return makeResult(StorageHealthService::mapFileSystemException(error), nonEmpty(error.path()), error.text());
}

// The operating system's error numbers that the probe tells apart (the POSIX numbers).
constexpr int kNoEntry = 2;       // ENOENT
constexpr int kAccessDenied = 13; // EACCES
constexpr int kNoSpace = 28;      // ENOSPC
constexpr int kReadOnly = 30;     // EROFS
} // namespace

StorageHealthService::StorageHealthService(SettingsStore &settings, std::shared_ptr<StorageFileSystem> fileSystem,
                                           QObject *parent)
    : QObject(parent), m_settings(settings),
      m_fileSystem(fileSystem ? std::move(fileSystem) : StorageFileSystem::system())
{
    qRegisterMetaType<StorageHealthResult>();
}

void StorageHealthService::setFileSystem(std::shared_ptr<StorageFileSystem> fileSystem)
{
    m_fileSystem = fileSystem ? std::move(fileSystem) : StorageFileSystem::system();
}

void StorageHealthService::resetForTests()
{
    m_lastResult.reset();
    m_lastCheck.reset();
    m_probeTimeout = kProbeTimeout;
    m_fileSystem = StorageFileSystem::system();
}

QCoro::Task<StorageHealthResult> StorageHealthService::ensureHealthy(bool force)
{
    const QDateTime now = engine::Clock::instance().now();
    if (!force && m_lastResult && m_lastCheck) {
        const qint64 elapsed = m_lastCheck->msecsTo(now);
        // A clock that went back counts as within the period.
        if (elapsed < std::chrono::milliseconds(kCachePeriod).count())
            co_return *std::as_const(m_lastResult);
    }
    const StorageHealthResult result = co_await runProbe();
    m_lastResult = result;
    m_lastCheck = now;
    broadcast(result);
    co_return result;
}

void StorageHealthService::broadcast(const StorageHealthResult &result)
{
    QMetaObject::invokeMethod(
        this, [this, result] { emit statusChanged(result); }, Qt::QueuedConnection);
}

QCoro::Task<StorageHealthResult> StorageHealthService::runProbe()
{
    try {
        co_return co_await probeCatalog();
    } catch (const FileSystemError &error) {
        co_return failure(error);
    } catch (const std::exception &error) {
        co_return makeResult(StorageHealthState::error, std::nullopt, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        co_return makeResult(StorageHealthState::error, std::nullopt, QStringLiteral("Unknown error"));
    }
}

QCoro::Task<StorageHealthResult> StorageHealthService::probeCatalog()
{
    const QString root = co_await resolveBasePath();
    if (root.isEmpty())
        co_return makeResult(StorageHealthState::noDirectory, std::nullopt, kNoRootMessage);
    const QString catalog = co_await FileManager::catalogFolder(m_settings);

    const QDateTime now = engine::Clock::instance().now();
    const QString fileName = QStringLiteral(".quorvel_probe_%1_%2")
                                 .arg(now.toMSecsSinceEpoch())
                                 .arg(QRandomGenerator::global()->bounded(9999));
    const QByteArray content =
        (QStringLiteral("quorvel-probe-") + now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))).toUtf8();
    const QString file = catalog + QLatin1Char('/') + fileName;

    const std::optional<ProbeOutcome> outcome =
        co_await awaitWithin(probeLater(m_fileSystem, catalog, file, content), m_probeTimeout);
    if (!outcome) {
        qWarning() << "[StorageHealthService] the write test of" << catalog << "did not finish in time";
        co_return makeResult(StorageHealthState::timeout, std::nullopt, kTimeoutMessage);
    }
    if (outcome->fileSystemError)
        co_return failure(*outcome->fileSystemError);
    if (outcome->otherError)
        co_return makeResult(StorageHealthState::error, std::nullopt, *outcome->otherError);
    co_return makeResult(StorageHealthState::ok, catalog, std::nullopt);
}

QCoro::Task<QString> StorageHealthService::resolveBasePath()
{
    const std::optional<QString> stored = co_await m_settings.getSettingSafe(settings_keys::kDirectoryPath);
    const std::optional<QString> root = FolderSetting::usable(stored, settings_keys::kDirectoryPath);
    if (root && !root->isEmpty())
        co_return *root;
    co_return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

StorageHealthState StorageHealthService::mapFileSystemException(const FileSystemError &error)
{
    const int code = error.osErrorCode();
    const QString text = (error.osMessage().isEmpty() ? error.message() : error.osMessage()).toLower();
    if (code == kAccessDenied || text.contains(QStringLiteral("permission")))
        return StorageHealthState::noAccess;
    if (code == kReadOnly || text.contains(QStringLiteral("read-only")))
        return StorageHealthState::readOnly;
    if (code == kNoSpace || text.contains(QStringLiteral("no space")))
        return StorageHealthState::noSpace;
    if (code == kNoEntry || text.contains(QStringLiteral("no such file")))
        return StorageHealthState::noDirectory;
    return StorageHealthState::error;
}

} // namespace quorvel::app
